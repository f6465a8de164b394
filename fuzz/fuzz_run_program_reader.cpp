// libFuzzer target: show's reader on arbitrary files, through a file system in memory that
// fails or shortens one of its calls.
//
// Input: byte 0 is the file fault (see fuzz_support.h); byte 1 picks the file: even, the
// rest is the file; odd, the built-in template with edits, each three bytes a 16-bit
// offset and a value, after a cut (bit 1: two bytes, the length modulo 3,774).
// Invariants: a file is read as a run program exactly when it is one (a fault may only
// turn that into a read error); the texts given are the file's placeholder bytes and an
// unfilled placeholder is told; the file is never changed and no file stays open.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fault_injecting_file_system.h"
#include "fuzz_support.h"
#include "in_memory_file_system.h"
#include "run_program_reader.h"
#include "run_template.h"
#include "run_template_layout.h"
#include "stored_text_display.h"

namespace {

using xolrc::fuzz::check;
namespace layout = xolrc::layout;

std::vector<std::uint8_t> fileFromInput(xolrc::fuzz::InputReader& in) {
    const std::uint8_t mode = in.byte();
    if ((mode & 1) == 0) {
        return {in.rest().begin(), in.rest().end()};
    }
    const auto builtIn = xolrc::runTemplate();
    std::vector<std::uint8_t> bytes(builtIn.begin(), builtIn.end());
    if ((mode & 2) != 0) {
        bytes.resize(in.word() % (builtIn.size() + 1));
    }
    while (in.rest().size() >= 3 && !bytes.empty()) {
        const std::size_t offset = in.word() % bytes.size();
        bytes[offset] = in.byte();
    }
    return bytes;
}

bool isRunProgram(const std::vector<std::uint8_t>& bytes) {
    const auto builtIn = xolrc::runTemplate();
    if (bytes.size() != builtIn.size()) {
        return false;
    }
    for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
        if (!layout::insidePlaceholder(offset) && bytes[offset] != builtIn[offset]) {
            return false;
        }
    }
    return true;
}

std::string placeholderBytes(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                             std::size_t width) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset + width)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    xolrc::fuzz::InputReader in({data, size});
    xolrc::fuzz::FaultyDisk faulty(in.byte());
    const std::vector<std::uint8_t> bytes = fileFromInput(in);
    faulty.disk.setContents("in.RUN", bytes);

    const xolrc::cli::ReadResult result = xolrc::cli::readRunProgram("in.RUN", faulty.files);

    check(faulty.allClosed(), "every file is closed");
    check(*faulty.disk.contents("in.RUN") == bytes, "reading never changes the file");
    const bool runProgram = isRunProgram(bytes);
    const bool faulted = faulty.files.firstFault().has_value();
    switch (result.status) {
        case xolrc::cli::ReadStatus::ok: {
            check(runProgram, "only a run program reads as one");
            const std::string program = placeholderBytes(bytes, layout::kProgramPlaceholderOffset,
                                                         layout::kProgramPlaceholderWidth);
            const std::string cmdLine = placeholderBytes(bytes, layout::kCmdLinePlaceholderOffset,
                                                         layout::kCmdLinePlaceholderWidth);
            check(result.storedProgram == program && result.storedCmdLine == cmdLine,
                  "the texts are the placeholders' bytes");
            check(result.programUnfilled == (program == std::string(40, 'P')) &&
                      result.cmdLineUnfilled == (cmdLine == std::string(80, 'C')),
                  "an unfilled placeholder is told");
            for (const std::string& text : {program, cmdLine}) {
                check(!xolrc::fuzz::holdsTerminalControls(xolrc::cli::displayStoredText(text)),
                      "a shown text holds no control");
            }
            break;
        }
        case xolrc::cli::ReadStatus::notARunProgram:
            check(!runProgram || faulted, "a run program is refused only under a fault");
            break;
        case xolrc::cli::ReadStatus::cannotRead:
            check(faulted, "a file that is there is read unless a call fails");
            break;
    }
    return 0;
}

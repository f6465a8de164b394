// Reading a run program back: length and every byte outside the placeholders must be the
// template's.
#include "run_program_reader.h"

#include <array>
#include <string_view>

#include "file_error.h"
#include "read_fully.h"
#include "run_generator.h"
#include "run_template.h"
#include "run_template_layout.h"

namespace xolrc::cli {
namespace {

ReadResult failure(ReadStatus status, std::string problem, std::string systemReason = {}) {
    ReadResult result;
    result.status = status;
    result.problem = std::move(problem);
    result.systemReason = std::move(systemReason);
    return result;
}

std::string lengthProblem(std::uint64_t length) {
    const std::string expected = std::to_string(layout::kTemplateSize);
    if (length > layout::kTemplateSize) {
        return "it is longer than " + expected + " bytes";
    }
    return "it is " + std::to_string(length) + " bytes long, not " + expected;
}

std::string notARunProgram(const std::string& name) {
    return name + " is not a run program (";
}

ReadResult checkedRunProgram(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() != layout::kTemplateSize) {
        return failure(ReadStatus::notARunProgram,
                       notARunProgram(name) + lengthProblem(bytes.size()) + ")");
    }
    const std::span<const std::uint8_t> runTemplateBytes = runTemplate();
    for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
        if (!layout::insidePlaceholder(offset) && bytes[offset] != runTemplateBytes[offset]) {
            return failure(ReadStatus::notARunProgram,
                           notARunProgram(name) + "its byte at offset " + std::to_string(offset) +
                               " differs from the template)");
        }
    }
    ReadResult result;
    result.status = ReadStatus::ok;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    result.storedProgram =
        all.substr(layout::kProgramPlaceholderOffset, layout::kProgramPlaceholderWidth);
    result.storedCmdLine =
        all.substr(layout::kCmdLinePlaceholderOffset, layout::kCmdLinePlaceholderWidth);
    result.programUnfilled = result.storedProgram == std::string(kProgramWidth, kProgramLetter);
    result.cmdLineUnfilled = result.storedCmdLine == std::string(kCmdLineWidth, kCmdLineLetter);
    return result;
}

}  // namespace

ReadResult readRunProgram(const std::string& utf8Path, FileSystem& fileSystem) {
    OpenedFile opened = fileSystem.openForReading(utf8Path);
    if (!opened.file) {
        return failure(ReadStatus::cannotRead, cannotOpenFileMessage(utf8Path), opened.problem);
    }
    const std::optional<std::uint64_t> length = opened.file->length();
    if (!length) {
        return failure(ReadStatus::cannotRead, kStreamReadError, opened.file->lastProblem());
    }
    if (*length != layout::kTemplateSize) {
        return failure(ReadStatus::notARunProgram,
                       notARunProgram(utf8Path) + lengthProblem(*length) + ")");
    }
    std::array<std::uint8_t, layout::kTemplateSize> bytes{};
    const std::optional<std::size_t> count = readFully(*opened.file, bytes);
    if (!count) {
        return failure(ReadStatus::cannotRead, kStreamReadError, opened.file->lastProblem());
    }
    // A count short of the template: cut by another program since its length was read.
    return checkedRunProgram(std::span(bytes).first(*count), utf8Path);
}

ReadResult readRunProgram(std::istream& in, const std::string& name) {
    std::array<std::uint8_t, layout::kTemplateSize + 1> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        return failure(ReadStatus::cannotRead, kStreamReadError);
    }
    return checkedRunProgram(std::span(bytes).first(static_cast<std::size_t>(in.gcount())), name);
}

}  // namespace xolrc::cli

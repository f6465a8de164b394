// The run-program generator: template out, placeholders found, texts written in.
#include "run_generator.h"

#include <algorithm>
#include <array>
#include <memory>

#include "placeholder_scan.h"
#include "read_fully.h"
#include "whole_file_writer.h"

namespace xolrc {

std::string fixedWidthValue(std::string_view text, std::size_t width) {
    std::string value(text.substr(0, width));
    value.append(width - value.size(), kFillCharacter);
    return value;
}

namespace {

std::span<const std::uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The reopened file, now held again, must still be exactly what step one wrote: while it
// was not held another program could grow, cut or rewrite it (a second run of the tool
// among them), and filling such a file would report success for a file that is no run
// program. It is compared block by block, and a length other than the template's is
// refused before anything is read, so memory and time do not grow with the file.
void requireWrittenTemplate(File& file, std::span<const std::uint8_t> runTemplate,
                            const std::string& fileName) {
    const std::optional<std::uint64_t> length = file.length();
    if (!length || !file.seek(0)) {
        throw FileError(kStreamReadError, file.lastProblem());
    }
    const FileError changed(cannotOpenFileMessage(fileName), kChangedSinceWritten);
    if (*length != runTemplate.size()) {
        throw changed;
    }
    std::array<std::uint8_t, kReadBlockSize> block{};
    for (std::size_t checked = 0; checked < runTemplate.size();) {
        const std::span<const std::uint8_t> expected =
            runTemplate.subspan(checked, std::min(block.size(), runTemplate.size() - checked));
        const std::optional<std::size_t> count =
            readFully(file, std::span(block).first(expected.size()));
        if (!count) {
            throw FileError(kStreamReadError, file.lastProblem());
        }
        // Ending early means the file was cut after its length was measured.
        if (*count != expected.size() ||
            !std::equal(expected.begin(), expected.end(), block.begin())) {
            throw changed;
        }
        checked += expected.size();
    }
}

void writeAt(File& file, std::size_t position, const std::string& value) {
    if (!file.seek(position) || file.write(asBytes(value)) != value.size()) {
        throw FileError(kStreamWriteError, file.lastProblem());
    }
}

Outcome reportNotFound(File& file, Outcome outcome, const ShowMessage& showMessage) {
    // The file stays open, and held, while the message is up.
    showMessage(outcome == Outcome::programPlaceholderNotFound ? kProgramNotFoundMessage
                                                               : kCmdLineNotFoundMessage);
    file.close();  // nothing was written since the template, so nothing is lost
    return outcome;
}

}  // namespace

Outcome createRunProgram(const std::string& fileName, std::string_view programText,
                         std::string_view cmdLineText, std::span<const std::uint8_t> runTemplate,
                         const ShowMessage& showMessage, FileSystem& fileSystem) {
    const FileIdentity written = writeWholeFile(fileName, runTemplate, fileSystem);

    OpenedFile opened = fileSystem.openExisting(fileName);
    if (!opened.file) {
        throw FileError(cannotOpenFileMessage(fileName), opened.problem);
    }
    File* const file = opened.file.get();
    // While the file was not held, another program could put a file of its own under the
    // name (a link to it, or the file renamed over the name), holding the bare template
    // too; only the file's identity tells that one from the file step one wrote. Checked
    // before anything is read, so the other file is neither read nor written.
    if (file->identity() != written) {
        throw FileError(cannotOpenFileMessage(fileName), kReplacedSinceWritten);
    }
    requireWrittenTemplate(*file, runTemplate, fileName);

    // The file holds exactly the template's bytes now, so the scan of the file is the scan
    // of those bytes: the program scan up to the template's length, the command-line scan
    // up to the file's length, which is the same.
    const ScanResult program = scanForPlaceholder(
        runTemplate, 0, static_cast<std::uint8_t>(kProgramLetter), kProgramWidth);
    if (!program.mark) {
        return reportNotFound(*file, Outcome::programPlaceholderNotFound, showMessage);
    }
    const ScanResult cmdLine = scanForPlaceholder(
        runTemplate, program.stop, static_cast<std::uint8_t>(kCmdLineLetter), kCmdLineWidth);
    if (!cmdLine.mark) {
        return reportNotFound(*file, Outcome::cmdLinePlaceholderNotFound, showMessage);
    }

    writeAt(*file, *cmdLine.mark - 1, fixedWidthValue(cmdLineText, kCmdLineWidth));
    writeAt(*file, *program.mark - 1, fixedWidthValue(programText, kProgramWidth));
    if (!file->close()) {
        throw FileError(kStreamWriteError, file->lastProblem());
    }
    return Outcome::done;
}

Outcome createRunProgram(const std::string& fileName, std::string_view programText,
                         std::string_view cmdLineText, std::span<const std::uint8_t> runTemplate,
                         const ShowMessage& showMessage) {
    return createRunProgram(fileName, programText, cmdLineText, runTemplate, showMessage,
                            platformFileSystem());
}

}  // namespace xolrc

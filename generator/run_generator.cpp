// The run-program generator: template out, placeholders found, texts written in.
#include "run_generator.h"

#include <memory>
#include <vector>

#include "placeholder_scan.h"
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

// Reads the reopened file once from position 0.
std::vector<std::uint8_t> readWholeFile(File& file) {
    const std::optional<std::uint64_t> length = file.length();
    if (!length || !file.seek(0)) {
        throw FileError(kStreamReadError);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::optional<std::size_t> count = file.read(std::span(bytes).subspan(filled));
        if (!count) {
            throw FileError(kStreamReadError);
        }
        if (*count == 0) {
            break;  // the file ends earlier than its length said
        }
        filled += *count;
    }
    bytes.resize(filled);
    return bytes;
}

void writeAt(File& file, std::size_t position, const std::string& value) {
    if (!file.seek(position) || file.write(asBytes(value)) != value.size()) {
        throw FileError(kStreamWriteError);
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
    writeWholeFile(fileName, runTemplate, fileSystem);

    std::unique_ptr<File> file = fileSystem.openExisting(fileName);
    if (!file) {
        throw FileError(cannotOpenFileMessage(fileName));
    }
    const std::vector<std::uint8_t> bytes = readWholeFile(*file);

    const ScanResult program = scanForPlaceholder(
        bytes, 0, runTemplate.size(), static_cast<std::uint8_t>(kProgramLetter), kProgramWidth);
    if (!program.mark) {
        return reportNotFound(*file, Outcome::programPlaceholderNotFound, showMessage);
    }
    const ScanResult cmdLine =
        scanForPlaceholder(bytes, program.stop, bytes.size(),
                           static_cast<std::uint8_t>(kCmdLineLetter), kCmdLineWidth);
    if (!cmdLine.mark) {
        return reportNotFound(*file, Outcome::cmdLinePlaceholderNotFound, showMessage);
    }

    writeAt(*file, *cmdLine.mark - 1, fixedWidthValue(cmdLineText, kCmdLineWidth));
    writeAt(*file, *program.mark - 1, fixedWidthValue(programText, kProgramWidth));
    if (!file->close()) {
        throw FileError(kStreamWriteError);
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

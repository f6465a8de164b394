// Reading a run program back: length and every byte outside the placeholders must be
// the template's.
#include "run_program_reader.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "file_error.h"
#include "run_template.h"
#include "run_template_layout.h"

namespace xolrc::cli {
namespace {

std::filesystem::path pathFromUtf8(const std::string& utf8) {
    // On Windows a narrow path would be taken in the ANSI code page.
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

bool insidePlaceholder(std::size_t offset) {
    using namespace layout;
    const auto inside = [offset](std::size_t start, std::size_t width) {
        return offset >= start && offset < start + width;
    };
    return inside(kProgramPlaceholderOffset, kProgramPlaceholderWidth) ||
           inside(kCmdLinePlaceholderOffset, kCmdLinePlaceholderWidth);
}

ReadResult failure(ReadStatus status, std::string problem) {
    ReadResult result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

ReadResult readRunProgram(const std::string& utf8Path) {
    const std::filesystem::path path = pathFromUtf8(utf8Path);
    std::error_code error;
    // A folder opens for reading on POSIX and only fails on the first read.
    if (std::filesystem::is_directory(path, error)) {
        return failure(ReadStatus::cannotRead, cannotOpenFileMessage(utf8Path));
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return failure(ReadStatus::cannotRead, cannotOpenFileMessage(utf8Path));
    }
    // One byte more than a run program tells a longer file without reading all of it.
    const std::span<const std::uint8_t> runTemplateBytes = runTemplate();
    std::vector<char> bytes(runTemplateBytes.size() + 1);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) {
        return failure(ReadStatus::cannotRead, kStreamReadError);
    }
    bytes.resize(static_cast<std::size_t>(file.gcount()));

    const std::string notARunProgram = utf8Path + " is not a run program";
    if (bytes.size() > runTemplateBytes.size()) {
        return failure(ReadStatus::notARunProgram, notARunProgram + " (it is longer than " +
                                                       std::to_string(runTemplateBytes.size()) +
                                                       " bytes)");
    }
    if (bytes.size() < runTemplateBytes.size()) {
        return failure(ReadStatus::notARunProgram,
                       notARunProgram + " (it is " + std::to_string(bytes.size()) +
                           " bytes long, not " + std::to_string(runTemplateBytes.size()) + ")");
    }
    for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
        if (!insidePlaceholder(offset) &&
            static_cast<std::uint8_t>(bytes[offset]) != runTemplateBytes[offset]) {
            return failure(ReadStatus::notARunProgram, notARunProgram + " (its byte at offset " +
                                                           std::to_string(offset) +
                                                           " differs from the template)");
        }
    }
    ReadResult result;
    result.status = ReadStatus::ok;
    const std::string_view all(bytes.data(), bytes.size());
    result.storedProgram =
        all.substr(layout::kProgramPlaceholderOffset, layout::kProgramPlaceholderWidth);
    result.storedCmdLine =
        all.substr(layout::kCmdLinePlaceholderOffset, layout::kCmdLinePlaceholderWidth);
    return result;
}

}  // namespace xolrc::cli

// The error a failed file operation raises; what() is the text shown to the user.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace xolrc {

class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message, std::string systemReason = {})
        : std::runtime_error(message), systemReason_(std::move(systemReason)) {}

    // Why the system refused, in its words, or empty. The window shows what() alone; the
    // command line adds this after it.
    const std::string& systemReason() const { return systemReason_; }

private:
    std::string systemReason_;
};

// The file layer's message texts.
std::string cannotCreateFileMessage(const std::string& fileName);
std::string cannotOpenFileMessage(const std::string& fileName);
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kStreamReadError = "Stream read error";

// The system's words for why it refused, as a file error carries them: without the line
// breaks, spaces and full stops they end with, whatever the script ("." and "。" alike), since
// the tool's own text around them sets the punctuation.
std::string systemReasonText(std::string_view systemWords);

// Reasons the tool gives itself where the system has no words for them.
inline constexpr const char* kHeldByAnotherProgram = "held by another program";
inline constexpr const char* kNotARegularFile = "not a regular file";
inline constexpr const char* kChangedSinceWritten =
    "another program changed it after the template was written";
inline constexpr const char* kReplacedSinceWritten =
    "another program put another file in its place";

}  // namespace xolrc

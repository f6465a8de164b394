// The error a failed file operation raises; what() is the text shown to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace xolrc {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file layer's message texts.
std::string cannotCreateFileMessage(const std::string& fileName);
std::string cannotOpenFileMessage(const std::string& fileName);
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kStreamReadError = "Stream read error";

}  // namespace xolrc

// Writes a run program: the template, with its program and command-line
// placeholders overwritten by two fixed-width texts.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "file_error.h"
#include "file_layer.h"
#include "placeholders.h"

namespace xolrc {

enum class Outcome { done, programPlaceholderNotFound, cmdLinePlaceholderNotFound };

using ShowMessage = std::function<void(const std::string&)>;

inline constexpr const char* kProgramNotFoundMessage =
    "ERROR - Program is corrupted.  Placeholder not found. (P)";
inline constexpr const char* kCmdLineNotFoundMessage =
    "ERROR - Program is corrupted.  Placeholder not found. (C)";

// The text followed by spaces up to width, or its first width bytes when longer.
std::string fixedWidthValue(std::string_view text, std::size_t width);

// Writes runTemplate to fileName (a UTF-8 path), reopens it, finds the run of
// exactly 40 "P" and after it the run of exactly 80 "C", and overwrites them with
// the command line and then the program (code-page bytes, filled or cut to width).
// A missing placeholder is shown through showMessage while the file is still open
// and held; the file is closed afterwards and the outcome names what was missing.
// File failures throw FileError after the file has been closed; a reopened file that is
// not the one written, or not as it was written, is "Cannot open file" and left alone.
Outcome createRunProgram(const std::string& fileName, std::string_view programText,
                         std::string_view cmdLineText, std::span<const std::uint8_t> runTemplate,
                         const ShowMessage& showMessage);

// The same on a given file system (tests inject faults through it).
Outcome createRunProgram(const std::string& fileName, std::string_view programText,
                         std::string_view cmdLineText, std::span<const std::uint8_t> runTemplate,
                         const ShowMessage& showMessage, FileSystem& fileSystem);

}  // namespace xolrc

// Reads a file back as a run program of the built-in template and gives the two texts
// it holds. Opens the file for reading only; it never changes it.
#pragma once

#include <string>

namespace xolrc::cli {

enum class ReadStatus { ok, notARunProgram, cannotRead };

struct ReadResult {
    ReadStatus status = ReadStatus::cannotRead;
    // The placeholders' bytes as stored (code page 1252, with their fill), when ok.
    std::string storedProgram;
    std::string storedCmdLine;
    // Why the file is no run program or could not be read, when not ok.
    std::string problem;
};

// utf8Path names the file. A run program is exactly as long as the template and
// equal to it outside the two placeholders.
ReadResult readRunProgram(const std::string& utf8Path);

}  // namespace xolrc::cli

// Reads a file back as a run program of the built-in template and gives the two texts it
// holds. Opens the file through the file layer for reading only; it never changes it.
#pragma once

#include <istream>
#include <string>

#include "file_layer.h"

namespace xolrc::cli {

enum class ReadStatus { ok, notARunProgram, cannotRead };

struct ReadResult {
    ReadStatus status = ReadStatus::cannotRead;
    // The placeholders' bytes as stored (code page 1252, with their fill), when ok.
    std::string storedProgram;
    std::string storedCmdLine;
    // A placeholder that still holds all its letters, as a run that was stopped before it
    // filled the placeholder leaves it (a user could have typed them too), when ok.
    bool programUnfilled = false;
    bool cmdLineUnfilled = false;
    // Why the file is no run program or could not be read, when not ok, and the system's
    // reason for a file that could not be opened.
    std::string problem;
    std::string systemReason;
};

// utf8Path names the file. A run program is exactly as long as the template and equal to
// it outside the two placeholders. At most the template's length is read, whatever the
// file's length.
ReadResult readRunProgram(const std::string& utf8Path,
                          FileSystem& fileSystem = platformFileSystem());

// The same for a run program that arrives on a stream (standard input), which messages
// call `name`; at most one byte more than the template's length is read.
ReadResult readRunProgram(std::istream& in, const std::string& name);

}  // namespace xolrc::cli

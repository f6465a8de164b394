// Runs another program as a real process (POSIX or Windows): its exit code and what it
// wrote to stdout and stderr.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace xolrc::test {

struct ProcessRun {
    int exitCode = -1;  // 128 + the signal's number when a signal ended it
    std::string out;
    std::string err;
};

// Runs `program` (on POSIX looked up in PATH when it has no slash) with `arguments`,
// all UTF-8, its stdout and stderr caught in two files of `folder`, and waits for it
// to end (on Windows at most a minute, then it is ended with exit code 124).
ProcessRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder);

}  // namespace xolrc::test

// The Windows console as xolrc-cli needs it: arguments read as UTF-16 and handed on as
// UTF-8, and UTF-8 output while the tool runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace xolrc::cli {

// The process's arguments (the program first) from GetCommandLineW, in UTF-8; nullopt
// when the command line cannot be split or holds broken UTF-16.
std::optional<std::vector<std::string>> utf8CommandLineArguments();

// Switches the console's output code page to UTF-8 and restores the previous one on
// destruction, since the code page belongs to the console, not to this process.
class Utf8ConsoleOutput {
public:
    Utf8ConsoleOutput();
    ~Utf8ConsoleOutput();
    Utf8ConsoleOutput(const Utf8ConsoleOutput&) = delete;
    Utf8ConsoleOutput& operator=(const Utf8ConsoleOutput&) = delete;

private:
    unsigned int previousCodePage_;
};

}  // namespace xolrc::cli

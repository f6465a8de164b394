// The Windows console as xolrc-cli needs it: arguments read as UTF-16 and handed on as
// UTF-8, and text for a console written to it as UTF-16, whatever its code page.
#pragma once

#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace xolrc::cli {

// The process's arguments (the program first) from GetCommandLineW, in UTF-8; nullopt
// when the command line holds broken UTF-16.
std::optional<std::vector<std::string>> utf8CommandLineArguments();

// Whether the standard handle (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) is a console.
bool isConsole(unsigned long standardHandle);

// UTF-8 text for a console, written with WriteConsoleW: a console shows every character so,
// where the bytes of a code page would meet the console's own conversion. A character cut
// between two writes waits for its end.
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(unsigned long standardHandle);
    ~ConsoleBuffer() override;
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool writeComplete(bool all);

    void* handle_;
    std::string pending_;
    bool failed_ = false;
};

}  // namespace xolrc::cli

// Entry of xolrc-cli: hands the command line to the commands, with standard input, whether
// the outputs are terminals, the terminal's character set and the platform's ways with
// names.
#include <cstdio>
#include <iostream>

#include "cli_app.h"
#include "exit_codes.h"
#include "tool_names.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "windows_console.h"
#include "windows_wildcards.h"

int main() {
    // The narrow argv of Windows is in the ANSI code page; the wide command line holds
    // every name.
    const std::optional<std::vector<std::string>> arguments =
        xolrc::cli::utf8CommandLineArguments();
    if (!arguments) {
        std::cerr << xolrc::cli::kToolName << ": the command line is not valid Unicode\n";
        return xolrc::cli::kExitUsage;
    }
    std::vector<const char*> argv;
    argv.reserve(arguments->size() + 1);
    for (const std::string& argument : *arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    // A run program and a manifest arrive as they are, without line-end conversion.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    const bool outIsConsole = xolrc::cli::isConsole(STD_OUTPUT_HANDLE);
    const bool errIsConsole = xolrc::cli::isConsole(STD_ERROR_HANDLE);
    // A console gets UTF-16; a pipe or a file the UTF-8 bytes, with CRLF line ends.
    xolrc::cli::ConsoleBuffer consoleOutBuffer(STD_OUTPUT_HANDLE);
    xolrc::cli::ConsoleBuffer consoleErrBuffer(STD_ERROR_HANDLE);
    std::ostream consoleOut(&consoleOutBuffer);
    std::ostream consoleErr(&consoleErrBuffer);
    consoleErr.setf(std::ios::unitbuf);
    std::ostream& out = outIsConsole ? consoleOut : std::cout;
    std::ostream& err = errIsConsole ? consoleErr : std::cerr;
    xolrc::cli::CliEnvironment environment;
    environment.in = &std::cin;
    environment.outIsTerminal = outIsConsole || ::_isatty(::_fileno(stdout)) != 0;
    environment.errIsTerminal = errIsConsole || ::_isatty(::_fileno(stderr)) != 0;
    environment.binaryOutput = [] {
        std::cout.flush();
        ::_setmode(::_fileno(stdout), _O_BINARY);
    };
    environment.expandWildcards = xolrc::cli::matchedWildcards;
    return xolrc::cli::runCli(static_cast<int>(arguments->size()), argv.data(), out, err,
                              xolrc::runTemplate(), xolrc::platformFileSystem(), environment);
}
#else
#include <unistd.h>

#include <memory>
#include <string>

#include "locale_charset.h"
#include "terminal_text.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);  // standard input is read in blocks
    xolrc::cli::CliEnvironment environment;
    environment.in = &std::cin;
    environment.outIsTerminal = ::isatty(STDOUT_FILENO) != 0;
    environment.errIsTerminal = ::isatty(STDERR_FILENO) != 0;

    std::string problem;
    const std::unique_ptr<xolrc::cli::LocaleCharset> charset =
        xolrc::cli::LocaleCharset::fromEnvironment(problem);
    if (!problem.empty()) {
        std::cerr << xolrc::cli::kToolName << ": " << xolrc::cli::escapedForTerminal(problem)
                  << "\n";
        return xolrc::cli::kExitUsage;
    }
    // Arguments and a manifest's names stay the user's bytes: file names reach the system
    // as they are, and only the two texts are converted, exactly or not at all.
    environment.charset = charset.get();
    return xolrc::cli::runCli(argc, argv, std::cout, std::cerr, xolrc::runTemplate(),
                              xolrc::platformFileSystem(), environment);
}
#endif

// Entry of xolrc-cli: hands the command line, as UTF-8, to the commands, with standard
// input, whether the outputs are terminals, and the terminal's character set.
#include <cstdio>
#include <iostream>

#include "cli_app.h"
#include "exit_codes.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <optional>
#include <string>
#include <vector>

#include "windows_console.h"

int main() {
    // The narrow argv of Windows is in the ANSI code page; the wide one holds every name.
    const xolrc::cli::Utf8ConsoleOutput utf8Console;
    const std::optional<std::vector<std::string>> arguments =
        xolrc::cli::utf8CommandLineArguments();
    if (!arguments) {
        std::cerr << "xolrc-cli: the command line is not valid Unicode\n";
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
    xolrc::cli::CliEnvironment environment;
    environment.in = &std::cin;
    environment.outIsTerminal = ::_isatty(::_fileno(stdout)) != 0;
    environment.errIsTerminal = ::_isatty(::_fileno(stderr)) != 0;
    environment.binaryOutput = [] {
        std::cout.flush();
        ::_setmode(::_fileno(stdout), _O_BINARY);
    };
    return xolrc::cli::runCli(static_cast<int>(arguments->size()), argv.data(), std::cout,
                              std::cerr, xolrc::runTemplate(), xolrc::platformFileSystem(),
                              environment);
}
#else
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "locale_charset.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);  // standard input is read in blocks
    xolrc::cli::CliEnvironment environment;
    environment.in = &std::cin;
    environment.outIsTerminal = ::isatty(STDOUT_FILENO) != 0;
    environment.errIsTerminal = ::isatty(STDERR_FILENO) != 0;

    const std::unique_ptr<xolrc::cli::LocaleCharset> charset =
        xolrc::cli::LocaleCharset::fromEnvironment();
    if (!charset) {
        return xolrc::cli::runCli(argc, argv, std::cout, std::cerr, xolrc::runTemplate(),
                                  xolrc::platformFileSystem(), environment);
    }
    // Arguments in the locale's character set, taken into UTF-8 here; names go back to it
    // on their way to the system.
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        std::optional<std::string> argument = charset->toUtf8(argv[i]);
        if (!argument) {
            std::cerr << "xolrc-cli: argument " << i << " is not valid in the locale's "
                      << "character set, " << charset->name() << "\n";
            return xolrc::cli::kExitUsage;
        }
        arguments.push_back(std::move(*argument));
    }
    std::vector<const char*> utf8Argv;
    utf8Argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        utf8Argv.push_back(argument.c_str());
    }
    utf8Argv.push_back(nullptr);
    environment.charset = charset.get();
    xolrc::cli::LocaleFileSystem files(xolrc::platformFileSystem(), *charset);
    return xolrc::cli::runCli(argc, utf8Argv.data(), std::cout, std::cerr, xolrc::runTemplate(),
                              files, environment);
}
#endif

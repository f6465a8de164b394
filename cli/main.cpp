// Entry of xolrc-cli: hands the command line, as UTF-8, to the commands.
#include <iostream>

#include "cli_app.h"

#ifdef _WIN32
#include <optional>
#include <string>
#include <vector>

#include "exit_codes.h"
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
    return xolrc::cli::runCli(static_cast<int>(arguments->size()), argv.data(), std::cout,
                              std::cerr);
}
#else
int main(int argc, char** argv) {
    return xolrc::cli::runCli(argc, argv, std::cout, std::cerr);
}
#endif

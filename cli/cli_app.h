// xolrc-cli's commands, `create` and `show`, behind one entry that tests call in-process.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "file_layer.h"
#include "run_template.h"
#include "terminal_charset.h"

namespace xolrc::cli {

// What the commands meet besides their arguments: standard input (for "-"), whether
// standard output and standard error are terminals, the terminal's character set, and
// the platform's ways with names. Tests give their own.
struct CliEnvironment {
    std::istream* in = nullptr;  // none: "-" reads nothing
    bool outIsTerminal = false;
    bool errIsTerminal = false;
    const TerminalCharset* charset = nullptr;  // none: UTF-8
    // Called before a run program goes to standard output (Windows: no line-end
    // conversion from then on); none: nothing to do.
    std::function<void()> binaryOutput;
    // show's FILE operands with wildcards matched, as Windows programs take them; none:
    // each name as it is.
    std::function<std::vector<std::string>(const std::string&)> expandWildcards;
};

// Parses the command line (argv[0] the program; arguments in the terminal's character set,
// UTF-8 without one) and runs the command, printing to out and err; the file names it gives
// reach the file system as they are. Returns one of the exit codes in exit_codes.h. `create`
// writes createTemplate (tests pass one without placeholders); `show` always checks
// files against the built-in template.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate = runTemplate());

// The same on a given file system (the fuzz targets use one in memory).
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem);

// The same with a given environment.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem,
           const CliEnvironment& environment);

}  // namespace xolrc::cli

// xolrc-cli's command line: which command, its options and operands, or the usage error
// in the tool's own words; and the help that describes it.
//
// An option's value is the next argument, whatever it holds ("-c -x" gives the command
// line "-x"), or is written after "=" (long options) or straight after the letter (short
// ones): "--program=calc.exe", "-pcalc.exe"; "--program=" is an empty text. "--" ends the
// options. There are no "/" options on Windows: an argument that starts with "/" is a path
// or a text, and "/?" alone asks for the help, as Windows programs take it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace xolrc::cli {

enum class Command { none, create, show };

struct CommandLine {
    enum class Action { run, help, version, usageError };
    Action action = Action::usageError;
    Command command = Command::none;  // the command run, or whose help is asked for
    // usageError: the sentence (without the tool's name), naming what the user wrote;
    // empty when no command was given, where the tool's help is the answer.
    std::string error;

    // create; each given option with the spelling the user wrote
    struct Given {
        std::string value;
        std::string spelling;
    };
    std::optional<Given> program;
    std::optional<Given> cmdLine;
    std::optional<Given> output;
    std::optional<Given> batch;
    // show
    std::vector<std::string> files;
    bool json = false;
};

// arguments: the command line without the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The help of the tool (Command::none) or of one command, every line within 80 columns.
std::string helpText(Command command);

}  // namespace xolrc::cli

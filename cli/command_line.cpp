// The command line read argument by argument, and the help written out.
#include "command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tool_names.h"

namespace xolrc::cli {
namespace {

constexpr std::string_view kToolDescription =
    "Writes and reads run programs for the VEQ run-time: copies of the built-in\n"
    "3,773-byte template with a program name and a command line filled in.\n";

constexpr std::string_view kExitCodes =
    "Exit codes:\n"
    "  0   done\n"
    "  1   create: the template lacks a placeholder;\n"
    "      show: a file is no run program\n"
    "  2   a file cannot be created, opened, read or written\n"
    "  64  bad options, a text a run program cannot hold, or a refused manifest line\n"
    "  70  internal error\n"
    "  74  what was printed could not be written to standard output\n"
    "Messages print names and arguments escaped as show prints texts, and shorten\n"
    "one over 200 bytes to its start and end.\n";

// The first line of each command's description is its summary in the list of commands.
#ifdef _WIN32
constexpr std::string_view kCreateDescription =
    "Write the run program FILE, or a manifest's.\n"
    "The template with the program (-p) and the command line (-c), each filled out\n"
    "with spaces to its width; a text not given is empty. Texts are taken as Unicode\n"
    "and stored in the system's ANSI code page; a character the code page cannot\n"
    "hold in one byte, a control character or a text over its width is refused, and\n"
    "then nothing is written.\n"
    "An existing FILE is replaced. A run that is stopped before its end can leave\n"
    "FILE empty, as the bare template, or with the command line filled in only.\n"
    "-o - writes the run program to standard output, which must not be a console.\n"
    "--batch MANIFEST (- for standard input) takes one run program a line, as\n"
    "OUTPUT<TAB>PROGRAM<TAB>CMDLINE, in UTF-8 in a file and on standard input alike;\n"
    "blank lines and lines starting with # are skipped.\n"
    "Every line is checked first, and if any is refused (each is named) nothing is\n"
    "written; then the files are written in order, a file error on one line does\n"
    "not stop the others, and a summary is printed.\n";

constexpr std::string_view kShowDescription =
    "Print the texts run programs hold.\n"
    "The texts stored in the run program FILE (* and ? match names, as in dir), on\n"
    "two lines, after a line \"file: FILE\" when several files are given:\n"
    "  program: <program name>\n"
    "  cmdline: <command line>\n"
    "A console shows them as Unicode; a pipe or a file gets UTF-8 and CRLF.\n"
    "Trailing fill spaces are removed. A backslash is shown as it is, and as \\\\ only\n"
    "before another \\ or before x and two hex digits; a stored byte that is a control\n"
    "character, a direction mark, U+FEFF, a combining mark with nothing before it or\n"
    "no character at all is shown as \\xHH. - reads a run program from standard input.\n"
    "A file that is not a run program of the built-in template is refused. A\n"
    "placeholder that still holds all its letters is printed as it is, with a note\n"
    "on stderr that the run which wrote FILE may have been stopped.\n"
    "--json prints one JSON object a file, a line each (see the manual page).\n"
    "The exit code is the worst of the files'.\n";
#else
constexpr std::string_view kCreateDescription =
    "Write the run program FILE, or a manifest's.\n"
    "The template with the program (-p) and the command line (-c), each filled out\n"
    "with spaces to its width; a text not given is empty. Texts are taken in the\n"
    "locale's character set and stored in code page 1252 (on Windows, the system's\n"
    "ANSI code page); a character the code page cannot hold in one byte, a control\n"
    "character or a text over its width is refused, and then nothing is written.\n"
    "An existing FILE is replaced. A run that is stopped before its end can leave\n"
    "FILE empty, as the bare template, or with the command line filled in only.\n"
    "-o - writes the run program to standard output, which must not be a terminal.\n"
    "--batch MANIFEST (- for standard input) takes one run program a line, as\n"
    "OUTPUT<TAB>PROGRAM<TAB>CMDLINE, OUTPUT a file name as its bytes and the texts\n"
    "in UTF-8 in a file and in the locale's character set on standard input; blank\n"
    "lines and lines starting with # are skipped.\n"
    "Every line is checked first, and if any is refused (each is named) nothing is\n"
    "written; then the files are written in order, a file error on one line does\n"
    "not stop the others, and a summary is printed.\n";

constexpr std::string_view kShowDescription =
    "Print the texts run programs hold.\n"
    "The texts stored in the run program FILE, in the locale's character set, on\n"
    "two lines, after a line \"file: FILE\" when several files are given:\n"
    "  program: <program name>\n"
    "  cmdline: <command line>\n"
    "Trailing fill spaces are removed. A backslash is shown as it is, and as \\\\ only\n"
    "before another \\ or before x and two hex digits; a stored byte that is a control\n"
    "character, a direction mark, U+FEFF, a combining mark with nothing before it, a\n"
    "character the terminal cannot show exactly or no character at all is shown as\n"
    "\\xHH. - reads a run program from standard input.\n"
    "A file that is not a run program of the built-in template is refused. A\n"
    "placeholder that still holds all its letters is printed as it is, with a note\n"
    "on stderr that the run which wrote FILE may have been stopped.\n"
    "--json prints one JSON object a file, a line each (see the manual page).\n"
    "The exit code is the worst of the files'.\n";
#endif

std::string_view firstLine(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

// One entry of a list: its names from the third column, what it does from the 31st.
std::string entry(std::string_view names, std::string_view description) {
    constexpr std::size_t kDescriptionColumn = 30;
    std::string line = "  " + std::string(names);
    line += line.size() < kDescriptionColumn ? std::string(kDescriptionColumn - line.size(), ' ')
                                             : "\n" + std::string(kDescriptionColumn, ' ');
    return line + std::string(description) + "\n";
}

constexpr std::string_view kHelpEntry = "Print this help message and exit";

// Which option an argument names, in one command's list.
enum class Option { help, version, program, cmdLine, output, batch, json };

struct OptionName {
    Option option;
    std::string_view shortName;  // "" for none
    std::string_view longName;
    bool takesValue;
};

constexpr std::array<OptionName, 2> kToolOptions = {{
    {Option::help, "-h", "--help", false},
    {Option::version, "", "--version", false},
}};
constexpr std::array<OptionName, 5> kCreateOptions = {{
    {Option::help, "-h", "--help", false},
    {Option::program, "-p", "--program", true},
    {Option::cmdLine, "-c", "--cmdline", true},
    {Option::output, "-o", "--output", true},
    {Option::batch, "", "--batch", true},
}};
constexpr std::array<OptionName, 2> kShowOptions = {{
    {Option::help, "-h", "--help", false},
    {Option::json, "", "--json", false},
}};

template <std::size_t N>
const OptionName* namedOption(const std::array<OptionName, N>& options, std::string_view name) {
    for (const OptionName& option : options) {
        if (name == option.longName || (!option.shortName.empty() && name == option.shortName)) {
            return &option;
        }
    }
    return nullptr;
}

std::string quoted(const std::string& argument) {
    return "\"" + argument + "\"";
}

constexpr std::string_view kCommandPrefix[] = {"", "create: ", "show: "};

CommandLine startOfParse() {
    CommandLine line;
    line.action = CommandLine::Action::run;
    return line;
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    CommandLine parse() {
        while (result_.action == CommandLine::Action::run && next_ < arguments_.size()) {
            step(arguments_[next_++]);
        }
        if (result_.action == CommandLine::Action::run) {
            finish();
        }
        return result_;
    }

private:
    void fail(const std::string& sentence) {
        result_.action = CommandLine::Action::usageError;
        result_.error = std::string(kCommandPrefix[static_cast<int>(result_.command)]) + sentence;
    }

    bool isOption(const std::string& argument) const {
        return !optionsEnded_ && argument.size() > 1 && argument.front() == '-';
    }

    void step(const std::string& argument) {
#ifdef _WIN32
        if (!optionsEnded_ && argument == "/?") {
            result_.action = CommandLine::Action::help;
            return;
        }
#endif
        if (!optionsEnded_ && argument == "--") {
            optionsEnded_ = true;
            return;
        }
        if (isOption(argument)) {
            option(argument);
        } else {
            operand(argument);
        }
    }

    void option(const std::string& argument) {
        const bool isLong = argument.starts_with("--");
        const std::size_t equals = isLong ? argument.find('=') : std::string::npos;
        // A short option's value may follow its letter: "-pcalc.exe".
        const std::string name =
            isLong ? argument.substr(0, equals)
                   : argument.substr(0, std::min<std::size_t>(2, argument.size()));
        const OptionName* known = nullptr;
        switch (result_.command) {
            case Command::none:
                known = namedOption(kToolOptions, name);
                break;
            case Command::create:
                known = namedOption(kCreateOptions, name);
                break;
            case Command::show:
                known = namedOption(kShowOptions, name);
                break;
        }
        const bool attached = isLong ? equals != std::string::npos : argument.size() > 2;
        if (known == nullptr || (!isLong && attached && !known->takesValue)) {
            fail("unknown option " + (isLong ? name : argument));
            return;
        }
        if (!known->takesValue) {
            if (attached) {
                fail(name + " takes no value");
                return;
            }
            flag(known->option);
            return;
        }
        std::string value;
        if (attached) {
            value = isLong ? argument.substr(equals + 1) : argument.substr(2);
        } else if (next_ < arguments_.size()) {
            value = arguments_[next_++];
        } else {
            fail(name + " needs a value");
            return;
        }
        valued(known->option, name, std::move(value));
    }

    void flag(Option option) {
        switch (option) {
            case Option::help:
                result_.action = CommandLine::Action::help;
                return;
            case Option::version:
                result_.action = CommandLine::Action::version;
                return;
            case Option::json:
                if (result_.json) {
                    fail("--json given twice");
                }
                result_.json = true;
                return;
            default:
                return;
        }
    }

    void valued(Option option, const std::string& spelling, std::string value) {
        std::optional<CommandLine::Given>* given = nullptr;
        switch (option) {
            case Option::program:
                given = &result_.program;
                break;
            case Option::cmdLine:
                given = &result_.cmdLine;
                break;
            case Option::output:
                given = &result_.output;
                break;
            default:
                given = &result_.batch;
                break;
        }
        if (given->has_value()) {
            const std::string& first = (*given)->spelling;
            fail(spelling + " given twice" +
                 (first == spelling ? std::string() : " (once as " + first + ")"));
            return;
        }
        *given = CommandLine::Given{std::move(value), spelling};
    }

    void operand(const std::string& argument) {
        switch (result_.command) {
            case Command::none:
                if (optionsEnded_) {
                    fail("unexpected argument " + quoted(argument) + " after --");
                } else if (argument == "create") {
                    result_.command = Command::create;
                } else if (argument == "show") {
                    result_.command = Command::show;
                } else {
                    fail("unknown command " + quoted(argument));
                }
                return;
            case Command::create:
                fail("unexpected argument " + quoted(argument));
                return;
            case Command::show:
                if (argument.empty()) {
                    fail("a file name is empty");
                    return;
                }
                result_.files.push_back(argument);
                return;
        }
    }

    void finish() {
        switch (result_.command) {
            case Command::none:
                // No command: a usage error without a sentence; the help says it all.
                result_.action = CommandLine::Action::usageError;
                return;
            case Command::create:
                if (result_.batch) {
                    if (result_.program || result_.cmdLine || result_.output) {
                        fail(
                            "--batch takes its texts and files from the manifest, not from "
                            "--program, --cmdline or --output");
                    }
                } else if (!result_.output) {
                    fail("--output or --batch is required");
                }
                return;
            case Command::show:
                if (result_.files.empty()) {
                    fail("FILE is required (- for standard input)");
                }
                return;
        }
    }

    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
    bool optionsEnded_ = false;
    CommandLine result_ = startOfParse();
};

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    return Parser(arguments).parse();
}

std::string helpText(Command command) {
    const std::string tool = kToolName;
    std::string help;
    switch (command) {
        case Command::none:
            help = std::string(kToolDescription) + "Usage: " + tool +
                   " [OPTIONS] [SUBCOMMAND]\n\nOptions:\n" + entry("-h,--help", kHelpEntry) +
                   entry("--version", "Print the version and exit") + "\nSubcommands:\n" +
                   entry("create", firstLine(kCreateDescription)) +
                   entry("show", firstLine(kShowDescription));
            break;
        case Command::create:
            help = std::string(kCreateDescription) + "Usage: " + tool +
                   " create [OPTIONS]\n\nOptions:\n" + entry("-h,--help", kHelpEntry) +
                   entry("-p,--program TEXT", "Program to run, at most 40 characters") +
                   entry("-c,--cmdline TEXT", "Its command line, at most 80 characters") +
                   entry("-o,--output FILE", "The run program file to write") +
                   entry("--batch MANIFEST", "Write the run programs a manifest lists");
            break;
        case Command::show:
            help = std::string(kShowDescription) + "Usage: " + tool +
                   " show [OPTIONS] FILE...\n\nPositionals:\n" +
                   entry("FILE ... REQUIRED", "The run programs to read") + "\nOptions:\n" +
                   entry("-h,--help", kHelpEntry) +
                   entry("--json", "Print one JSON object a file, a line each");
            break;
    }
    return help + "\n" + std::string(kExitCodes);
}

}  // namespace xolrc::cli

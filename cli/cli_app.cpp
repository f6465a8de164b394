// xolrc-cli's command line, parsed with CLI11, and its two commands.
#include "cli_app.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "exit_codes.h"
#include "messages.h"
#include "run_generator.h"
#include "run_program_reader.h"
#include "stored_text.h"
#include "stored_text_display.h"
#include "terminal_text.h"
#include "xolrc_version.h"

namespace xolrc::cli {
namespace {

constexpr const char* kToolName = "xolrc-cli";

constexpr const char* kToolDescription =
    "Writes and reads run programs for the VEQ run-time: copies of the built-in\n"
    "3,773-byte template with a program name and a command line filled in.";

// Every line of the help stays within 80 columns.
constexpr const char* kToolFooter =
    "Exit codes:\n"
    "  0   done\n"
    "  1   create: the template lacks a placeholder;\n"
    "      show: the file is no run program\n"
    "  2   a file cannot be created, opened, read or written\n"
    "  64  bad options, or a text a run program cannot hold\n"
    "  70  internal error\n"
    "  74  what was printed could not be written to standard output\n"
    "Messages print names and arguments escaped as show prints texts, and shorten\n"
    "one over 200 bytes to its start and end.";

// The first line of each command's description is its summary in the list of commands.
constexpr const char* kCreateDescription =
    "Write the run program FILE.\n"
    "The template with the program (-p) and the command line (-c), each filled out\n"
    "with spaces to its width; a text not given is empty. Texts are taken as UTF-8\n"
    "and stored in code page 1252 (on Windows, the system's ANSI code page); a\n"
    "character the code page cannot hold in one byte, a control character or a text\n"
    "over its width is refused, and then nothing is written.\n"
    "An existing FILE is replaced. A run that is stopped before its end can leave\n"
    "FILE empty, as the bare template, or with the command line filled in only.";

constexpr const char* kShowDescription =
    "Print the texts a run program holds.\n"
    "The texts stored in the run program FILE, as UTF-8, on two lines:\n"
    "  program: <program name>\n"
    "  cmdline: <command line>\n"
    "Trailing fill spaces are removed. A backslash is shown as \\\\; a stored byte that\n"
    "is a control character, a direction mark, U+FEFF, a combining mark with nothing\n"
    "before it or no character at all is shown as \\xHH.\n"
    "A file that is not a run program of the built-in template is refused. A\n"
    "placeholder that still holds all its letters is printed as it is, with a note\n"
    "on stderr that the run which wrote FILE may have been stopped.";

// The hidden positional that takes what follows "--" where no command has been named.
constexpr const char* kStrayArguments = "stray";

// Lists each command by the first line of its description, so that the list keeps to
// the help's width; a command's own help shows the whole description.
class HelpFormatter final : public CLI::Formatter {
public:
    std::string make_subcommand(const CLI::App* sub) const override {
        const std::string& description = sub->get_description();
        std::stringstream line;
        CLI::detail::format_help(line, sub->get_display_name(true),
                                 description.substr(0, description.find('\n')), get_column_width());
        return line.str();
    }

    // The positional that catches stray arguments is no part of the syntax: the usage
    // line and the list of positionals leave it out.
    std::string make_positionals(const CLI::App* app) const override {
        const std::vector<const CLI::Option*> positionals = documentedPositionals(app);
        return positionals.empty() ? std::string()
                                   : make_group(get_label("Positionals"), true, positionals);
    }

    std::string make_usage(const CLI::App* app, std::string name) const override {
        std::string usage = get_label("Usage") + ":" + (name.empty() ? "" : " ") + name;
        if (!app->get_options([](const CLI::Option* option) { return option->nonpositional(); })
                 .empty()) {
            usage += " [" + get_label("OPTIONS") + "]";
        }
        for (const CLI::Option* positional : documentedPositionals(app)) {
            usage += " " + make_option_usage(positional);
        }
        if (!app->get_subcommands({}).empty()) {
            usage += app->get_require_subcommand_min() == 0 ? " [" + get_label("SUBCOMMAND") + "]"
                                                            : " " + get_label("SUBCOMMAND");
        }
        return usage + "\n";
    }

private:
    static std::vector<const CLI::Option*> documentedPositionals(const CLI::App* app) {
        return app->get_options([](const CLI::Option* option) {
            return option->get_positional() && option->get_name() != kStrayArguments;
        });
    }
};

// CLI11 reads "--name=" as a long option that still lacks its value and takes the next
// argument for it. An empty text after "=" is what was written, so it is handed on as an
// empty argument of its own. Arguments after "--" are left alone.
std::vector<std::string> withEmptyValuesSpelledOut(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    bool optionsEnded = false;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        optionsEnded = optionsEnded || argument == "--";
        if (!optionsEnded && i > 0 && argument.size() > 3 && argument.starts_with("--") &&
            argument.find('=') == argument.size() - 1) {
            arguments.push_back(argument.substr(0, argument.size() - 1));
            arguments.emplace_back();
        } else {
            arguments.push_back(argument);
        }
    }
    return arguments;
}

struct CreateRequest {
    std::string program;
    std::string cmdLine;
    std::string output;
};

// The option's text as a run program stores it, or nullopt after telling err why a run
// program cannot hold it. Refusing beats cutting a text silently.
std::optional<std::string> runProgramText(const char* optionName, const std::string& utf8,
                                          std::size_t width, const Messages& messages) {
    std::string bytes;
    try {
        bytes = storedTextFromUtf8(utf8);
    } catch (const TextConversionError& error) {
        messages.error(std::string(optionName) + ": " + error.what());
        return std::nullopt;
    }
    if (bytes.size() > width) {
        messages.error(std::string(optionName) + " is " + std::to_string(bytes.size()) +
                       " characters long; a run program holds at most " + std::to_string(width));
        return std::nullopt;
    }
    return bytes;
}

int runCreate(const CreateRequest& request, std::span<const std::uint8_t> createTemplate,
              FileSystem& fileSystem, const Messages& messages) {
    if (request.output.empty()) {
        messages.error("--output: the file name is empty");
        return kExitUsage;
    }
    const std::optional<std::string> program =
        runProgramText("--program", request.program, kProgramWidth, messages);
    if (!program) {
        return kExitUsage;
    }
    const std::optional<std::string> cmdLine =
        runProgramText("--cmdline", request.cmdLine, kCmdLineWidth, messages);
    if (!cmdLine) {
        return kExitUsage;
    }
    try {
        const Outcome outcome = createRunProgram(
            request.output, *program, *cmdLine, createTemplate,
            [&messages](const std::string& message) {
                messages.stream() << message << '\n' << std::flush;
            },
            fileSystem);
        return outcome == Outcome::done ? kExitSuccess : kExitPlaceholderNotFound;
    } catch (const FileError& error) {
        messages.error(withSystemReason(error.what(), error.systemReason()));
        return kExitFileError;
    }
}

// A placeholder that still holds its letters: the texts are shown as they are, since a
// user could have typed them, with a word on what a stopped run leaves.
void noteUnfilledPlaceholders(const std::string& file, const ReadResult& result,
                              const Messages& messages) {
    const auto note = [&](const char* placeholder, std::size_t width, char letter) {
        messages.error("note: the " + std::string(placeholder) + " placeholder of " + file +
                       " still holds its " + std::to_string(width) + " letters \"" + letter +
                       "\"; the run that wrote the file may have been stopped before it "
                       "filled it in");
    };
    if (result.cmdLineUnfilled) {
        note("command-line", kCmdLineWidth, kCmdLineLetter);
    }
    if (result.programUnfilled) {
        note("program", kProgramWidth, kProgramLetter);
    }
}

int runShow(const std::string& file, FileSystem& fileSystem, std::ostream& out,
            const Messages& messages) {
    const ReadResult result = readRunProgram(file, fileSystem);
    switch (result.status) {
        case ReadStatus::ok:
            out << "program: " << displayStoredText(result.storedProgram) << '\n'
                << "cmdline: " << displayStoredText(result.storedCmdLine) << '\n';
            noteUnfilledPlaceholders(file, result, messages);
            return kExitSuccess;
        case ReadStatus::notARunProgram:
            messages.error(result.problem);
            return kExitNotARunProgram;
        case ReadStatus::cannotRead:
            break;
    }
    messages.error(withSystemReason(result.problem, result.systemReason));
    return kExitFileError;
}

int parseAndRun(int argc, const char* const* argv, std::ostream& out, const Messages& messages,
                std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem) {
    CLI::App app(kToolDescription, kToolName);
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", std::string(kToolName) + " " + XOLRC_VERSION_STRING,
                         "Print the version and exit");
    app.footer(kToolFooter);
    app.require_subcommand(0, 1);  // one command a run; a second name is a stray argument
    app.failure_message([&messages](const CLI::App*, const CLI::Error& error) {
        return messages.line(error.what()) + "Run '" + kToolName +
               " --help' for more information.\n";
    });

    CreateRequest request;
    CLI::App* create = app.add_subcommand("create", kCreateDescription);
    create->add_option("-p,--program", request.program, "Program to run, at most 40 characters");
    create->add_option("-c,--cmdline", request.cmdLine, "Its command line, at most 80 characters");
    create->add_option("-o,--output", request.output, "The run program file to write")
        ->required()
        ->type_name("FILE");

    std::string showFile;
    CLI::App* show = app.add_subcommand("show", kShowDescription);
    show->add_option("FILE", showFile, "The run program to read")->required()->type_name("");

    // After "--" nothing is an option or a command: what follows it where no command has
    // been named lands here and is refused, as any stray argument is.
    std::vector<std::string> strayArguments;
    app.add_option(kStrayArguments, strayArguments);

    const std::vector<std::string> arguments = withEmptyValuesSpelledOut(argc, argv);
    std::vector<const char*> argumentPointers;
    for (const std::string& argument : arguments) {
        argumentPointers.push_back(argument.c_str());
    }
    try {
        app.parse(static_cast<int>(argumentPointers.size()), argumentPointers.data());
        if (!strayArguments.empty()) {
            // CLI11 lists extras from the back, as it collects them.
            throw CLI::ExtrasError({strayArguments.rbegin(), strayArguments.rend()});
        }
    } catch (const CLI::ParseError& error) {
        app.exit(error, out, messages.stream());
        return error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success) ? kExitSuccess
                                                                                  : kExitUsage;
    }
    if (create->parsed()) {
        return runCreate(request, createTemplate, fileSystem, messages);
    }
    if (show->parsed()) {
        return runShow(showFile, fileSystem, out, messages);
    }
    messages.stream() << app.help();
    return kExitUsage;
}

// What was printed must have reached standard output: a command whose output is lost
// has not done its work, whatever it returned.
int withOutputDelivered(int exitCode, std::ostream& out, const Messages& messages) {
    errno = 0;
    out.flush();
    if (out) {
        return exitCode;
    }
    const int error = errno;
    messages.error(
        withSystemReason("cannot write to standard output",
                         error == 0 ? std::string() : std::generic_category().message(error)));
    return kExitOutputError;
}

}  // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem) {
    const Messages messages(err, std::vector<std::string>(argv, argv + argc));
    int exitCode = kExitInternalError;
    try {
        exitCode = parseAndRun(argc, argv, out, messages, createTemplate, fileSystem);
    } catch (const std::exception& error) {
        messages.error(error.what());
    }
    return withOutputDelivered(exitCode, out, messages);
}

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate) {
    return runCli(argc, argv, out, err, createTemplate, platformFileSystem());
}

}  // namespace xolrc::cli

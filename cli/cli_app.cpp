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

#include "batch_command.h"
#include "create_command.h"
#include "exit_codes.h"
#include "messages.h"
#include "show_command.h"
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
    "      show: a file is no run program\n"
    "  2   a file cannot be created, opened, read or written\n"
    "  64  bad options, a text a run program cannot hold, or a refused manifest line\n"
    "  70  internal error\n"
    "  74  what was printed could not be written to standard output\n"
    "Messages print names and arguments escaped as show prints texts, and shorten\n"
    "one over 200 bytes to its start and end.";

// The first line of each command's description is its summary in the list of commands.
constexpr const char* kCreateDescription =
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
    "OUTPUT<TAB>PROGRAM<TAB>CMDLINE, in UTF-8 in a file and in the locale's character\n"
    "set on standard input; blank lines and lines starting with # are skipped.\n"
    "Every line is checked first, and if any is refused (each is named) nothing is\n"
    "written; then the files are written in order, a file error on one line does\n"
    "not stop the others, and a summary is printed.";

constexpr const char* kShowDescription =
    "Print the texts run programs hold.\n"
    "The texts stored in the run program FILE, in the locale's character set, on\n"
    "two lines, after a line \"file: FILE\" when several files are given:\n"
    "  program: <program name>\n"
    "  cmdline: <command line>\n"
    "Trailing fill spaces are removed. A backslash is shown as \\\\; a stored byte that\n"
    "is a control character, a direction mark, U+FEFF, a combining mark with nothing\n"
    "before it, a character the terminal cannot show or no character at all is shown\n"
    "as \\xHH. - reads a run program from standard input.\n"
    "A file that is not a run program of the built-in template is refused. A\n"
    "placeholder that still holds all its letters is printed as it is, with a note\n"
    "on stderr that the run which wrote FILE may have been stopped.\n"
    "--json prints one JSON object a file, a line each (see the manual page).\n"
    "The exit code is the worst of the files'.";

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

int parseAndRun(int argc, const char* const* argv, std::ostream& out, const Messages& messages,
                std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem,
                const CliEnvironment& environment) {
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
    BatchRequest batch;
    CLI::App* create = app.add_subcommand("create", kCreateDescription);
    CLI::Option* program = create->add_option("-p,--program", request.program,
                                              "Program to run, at most 40 characters");
    CLI::Option* cmdLine = create->add_option("-c,--cmdline", request.cmdLine,
                                              "Its command line, at most 80 characters");
    CLI::Option* output =
        create->add_option("-o,--output", request.output, "The run program file to write")
            ->type_name("FILE");
    create->add_option("--batch", batch.manifest, "Write the run programs a manifest lists")
        ->type_name("MANIFEST");

    ShowRequest showRequest;
    CLI::App* show = app.add_subcommand("show", kShowDescription);
    show->add_option("FILE", showRequest.files, "The run programs to read")
        ->required()
        ->type_name("");
    show->add_flag("--json", showRequest.json, "Print one JSON object a file, a line each");

    // After "--" nothing is an option or a command: what follows it where no command has
    // been named lands here and is refused, as any stray argument is.
    std::vector<std::string> strayArguments;
    app.add_option(kStrayArguments, strayArguments);

    const std::vector<std::string> arguments = withEmptyValuesSpelledOut(argc, argv);
    std::vector<const char*> argumentPointers;
    argumentPointers.reserve(arguments.size());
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
        if (create->count("--batch") > 0) {
            if (program->count() + cmdLine->count() + output->count() > 0) {
                messages.error(
                    "create: --batch takes its texts and files from the manifest, "
                    "not from --program, --cmdline or --output");
                return kExitUsage;
            }
            if (batch.manifest.empty()) {
                messages.error("--batch: the manifest's name is empty");
                return kExitUsage;
            }
            batch.showProgress = environment.errIsTerminal;
            batch.standardInputCharset = environment.charset;
            return runBatch(batch, createTemplate, fileSystem, environment.in, out, messages);
        }
        if (output->count() == 0) {
            messages.error("create: --output or --batch is required");
            messages.stream() << "Run '" << kToolName << " --help' for more information.\n";
            return kExitUsage;
        }
        return runCreate(request, createTemplate, fileSystem, out, environment, messages);
    }
    if (show->parsed()) {
        return runShow(showRequest, fileSystem, environment.in, out, messages);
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
           std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem,
           const CliEnvironment& environment) {
    const Messages messages(err, std::vector<std::string>(argv, argv + argc), environment.charset);
    int exitCode = kExitInternalError;
    try {
        exitCode = parseAndRun(argc, argv, out, messages, createTemplate, fileSystem, environment);
    } catch (const std::exception& error) {
        messages.error(error.what());
    }
    return withOutputDelivered(exitCode, out, messages);
}

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem) {
    return runCli(argc, argv, out, err, createTemplate, fileSystem, CliEnvironment{});
}

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate) {
    return runCli(argc, argv, out, err, createTemplate, platformFileSystem());
}

}  // namespace xolrc::cli

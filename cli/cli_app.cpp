// xolrc-cli's command line, parsed with CLI11, and its two commands.
#include "cli_app.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <optional>
#include <string>

#include "exit_codes.h"
#include "run_generator.h"
#include "run_program_reader.h"
#include "stored_text.h"
#include "stored_text_display.h"
#include "xolrc_version.h"

namespace xolrc::cli {
namespace {

constexpr const char* kToolName = "xolrc-cli";

constexpr const char* kToolDescription =
    "Writes and reads run programs for the VEQ run-time: copies of the built-in\n"
    "3,773-byte template with a program name and a command line filled in.";

constexpr const char* kToolFooter =
    "Exit codes:\n"
    "  0   done\n"
    "  1   create: the template lacks a placeholder; show: the file is no run program\n"
    "  2   a file cannot be created, opened, read or written\n"
    "  64  bad options, or a text a run program cannot hold\n"
    "  70  internal error";

constexpr const char* kCreateDescription =
    "Writes the run program FILE: the template with the program (-p) and the\n"
    "command line (-c), each filled out with spaces to its width. Texts are taken\n"
    "as UTF-8 and stored in code page 1252 (on Windows, the system's ANSI code\n"
    "page); a character the code page cannot hold in one byte, a control character\n"
    "or a text over its width is refused, and then nothing is written. An existing\n"
    "FILE is replaced.";

constexpr const char* kShowDescription =
    "Prints the texts stored in the run program FILE, as UTF-8, on two lines:\n"
    "  program: <program name>\n"
    "  cmdline: <command line>\n"
    "Trailing fill spaces are removed; control characters are shown as \\xHH.\n"
    "A file that is not a run program of the built-in template is refused.";

std::string errorLine(const std::string& message) {
    return std::string(kToolName) + ": " + message + "\n";
}

struct CreateRequest {
    std::string program;
    std::string cmdLine;
    std::string output;
};

// The option's text as a run program stores it, or nullopt after telling err why a run
// program cannot hold it. Refusing beats cutting a text silently.
std::optional<std::string> runProgramText(const char* optionName, const std::string& utf8,
                                          std::size_t width, std::ostream& err) {
    std::string bytes;
    try {
        bytes = storedTextFromUtf8(utf8);
    } catch (const TextConversionError& error) {
        err << errorLine(std::string(optionName) + ": " + error.what());
        return std::nullopt;
    }
    if (bytes.size() > width) {
        err << errorLine(std::string(optionName) + " is " + std::to_string(bytes.size()) +
                         " characters long; a run program holds at most " + std::to_string(width));
        return std::nullopt;
    }
    return bytes;
}

int runCreate(const CreateRequest& request, std::span<const std::uint8_t> createTemplate,
              std::ostream& err) {
    if (request.output.empty()) {
        err << errorLine("--output: the file name is empty");
        return kExitUsage;
    }
    const std::optional<std::string> program =
        runProgramText("--program", request.program, kProgramWidth, err);
    if (!program) {
        return kExitUsage;
    }
    const std::optional<std::string> cmdLine =
        runProgramText("--cmdline", request.cmdLine, kCmdLineWidth, err);
    if (!cmdLine) {
        return kExitUsage;
    }
    try {
        const Outcome outcome = createRunProgram(request.output, *program, *cmdLine, createTemplate,
                                                 [&err](const std::string& message) {
                                                     err << message << '\n' << std::flush;
                                                 });
        return outcome == Outcome::done ? kExitSuccess : kExitPlaceholderNotFound;
    } catch (const FileError& error) {
        err << errorLine(error.what());
        return kExitFileError;
    }
}

int runShow(const std::string& file, std::ostream& out, std::ostream& err) {
    const ReadResult result = readRunProgram(file);
    switch (result.status) {
        case ReadStatus::ok:
            out << "program: " << displayStoredText(result.storedProgram) << '\n'
                << "cmdline: " << displayStoredText(result.storedCmdLine) << '\n';
            return kExitSuccess;
        case ReadStatus::notARunProgram:
            err << errorLine(result.problem);
            return kExitNotARunProgram;
        case ReadStatus::cannotRead:
            break;
    }
    err << errorLine(result.problem);
    return kExitFileError;
}

int parseAndRun(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                std::span<const std::uint8_t> createTemplate) {
    CLI::App app(kToolDescription, kToolName);
    app.set_version_flag("--version", XOLRC_VERSION_STRING, "Print the version and exit");
    app.footer(kToolFooter);
    app.require_subcommand(0, 1);  // one command a run; a second name is a stray argument
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return errorLine(error.what()) + "Run '" + kToolName + " --help' for more information.\n";
    });

    CreateRequest request;
    CLI::App* create = app.add_subcommand("create", kCreateDescription);
    create->add_option("-p,--program", request.program,
                       "Program to run, at most 40 characters (default: empty)");
    create->add_option("-c,--cmdline", request.cmdLine,
                       "Its command line, at most 80 characters (default: empty)");
    create->add_option("-o,--output", request.output, "The run program file to write")
        ->required()
        ->type_name("FILE");

    std::string showFile;
    CLI::App* show = app.add_subcommand("show", kShowDescription);
    show->add_option("FILE", showFile, "The run program to read")->required()->type_name("");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        app.exit(error, out, err);
        return error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success) ? kExitSuccess
                                                                                  : kExitUsage;
    }
    if (create->parsed()) {
        return runCreate(request, createTemplate, err);
    }
    if (show->parsed()) {
        return runShow(showFile, out, err);
    }
    err << app.help();
    return kExitUsage;
}

}  // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           std::span<const std::uint8_t> createTemplate) {
    try {
        return parseAndRun(argc, argv, out, err, createTemplate);
    } catch (const std::exception& error) {
        err << errorLine(error.what());
        return kExitInternalError;
    }
}

}  // namespace xolrc::cli

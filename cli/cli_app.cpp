// xolrc-cli's command line and its two commands.
#include "cli_app.h"

#include <cerrno>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "batch_command.h"
#include "command_line.h"
#include "create_command.h"
#include "exit_codes.h"
#include "messages.h"
#include "show_command.h"
#include "tool_names.h"
#include "xolrc_version.h"

namespace xolrc::cli {
namespace {

void usageError(const Messages& messages, const std::string& sentence) {
    messages.error(sentence);
    messages.stream() << "Run '" << kToolName << " --help' for more information.\n";
}

// A text in the terminal's character set as UTF-8, when it converts exactly; otherwise the
// reason, naming the option as the user wrote it.
std::optional<std::string> textInUtf8(const std::optional<CommandLine::Given>& given,
                                      const CliEnvironment& environment, std::string& reason) {
    if (!given) {
        return std::string();
    }
    const std::string& label = given->spelling;
    if (environment.charset == nullptr) {
        return given->value;
    }
    std::optional<std::string> utf8 = environment.charset->decoded(given->value);
    if (!utf8) {
        reason = label + ": " + environment.charset->refusal(given->value);
    }
    return utf8;
}

int runCreateCommand(const CommandLine& line, std::ostream& out, const Messages& messages,
                     std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem,
                     const CliEnvironment& environment) {
    if (line.batch) {
        if (line.batch->value.empty()) {
            messages.error(line.batch->spelling + ": the manifest's name is empty");
            return kExitUsage;
        }
        BatchRequest batch;
        batch.manifest = line.batch->value;  // the user's bytes, as every file name
        batch.showProgress = environment.errIsTerminal;
        batch.standardInputCharset = environment.charset;
        return runBatch(batch, createTemplate, fileSystem, environment.in, out, messages);
    }
    std::string reason;
    const std::optional<std::string> program = textInUtf8(line.program, environment, reason);
    const std::optional<std::string> cmdLine =
        program ? textInUtf8(line.cmdLine, environment, reason) : std::nullopt;
    if (!program || !cmdLine) {
        messages.error(reason);
        return kExitUsage;
    }
    CreateRequest request;
    request.program = *program;
    request.cmdLine = *cmdLine;
    if (line.program) {
        request.programSpelling = line.program->spelling;
    }
    if (line.cmdLine) {
        request.cmdLineSpelling = line.cmdLine->spelling;
    }
    request.output = line.output->value;  // the user's bytes, as the system takes them
    request.outputSpelling = line.output->spelling;
    return runCreate(request, createTemplate, fileSystem, out, environment, messages);
}

int parseAndRun(int argc, const char* const* argv, std::ostream& out, const Messages& messages,
                std::span<const std::uint8_t> createTemplate, FileSystem& fileSystem,
                const CliEnvironment& environment) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
        case CommandLine::Action::help:
            out << helpText(line.command);
            return kExitSuccess;
        case CommandLine::Action::version:
            out << kToolName << " " << XOLRC_VERSION_STRING << "\n";
            return kExitSuccess;
        case CommandLine::Action::usageError:
            if (line.error.empty()) {
                messages.stream() << helpText(Command::none);
            } else {
                usageError(messages, line.error);
            }
            return kExitUsage;
        case CommandLine::Action::run:
            break;
    }
    if (line.command == Command::create) {
        return runCreateCommand(line, out, messages, createTemplate, fileSystem, environment);
    }
    ShowRequest request;
    request.json = line.json;
    for (const std::string& file : line.files) {
        if (environment.expandWildcards) {
            for (std::string& match : environment.expandWildcards(file)) {
                request.files.push_back(std::move(match));
            }
        } else {
            request.files.push_back(file);
        }
    }
    return runShow(request, fileSystem, environment.in, out, messages);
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

// create: the texts checked by the stored-text rule, then the generator writes the file.
#include "create_command.h"

#include "buffered_output_file.h"
#include "exit_codes.h"
#include "run_generator.h"
#include "stored_text.h"
#include "tool_names.h"

namespace xolrc::cli {

// Refusing beats cutting a text silently.
std::optional<std::string> runProgramText(const std::string& label, const std::string& utf8,
                                          std::size_t width, std::string& reason) {
    std::string bytes;
    try {
        bytes = storedTextFromUtf8(utf8);
    } catch (const TextConversionError& error) {
        reason = label + ": " + error.what();
        return std::nullopt;
    }
    if (bytes.size() > width) {
        reason = label + " is " + std::to_string(bytes.size()) +
                 " characters long; a run program holds at most " + std::to_string(width);
        return std::nullopt;
    }
    return bytes;
}

int runCreate(const CreateRequest& request, std::span<const std::uint8_t> createTemplate,
              FileSystem& fileSystem, std::ostream& out, const CliEnvironment& environment,
              const Messages& messages) {
    if (request.output.empty()) {
        messages.error(request.outputSpelling + ": the file name is empty");
        return kExitUsage;
    }
    const bool toStandardOutput = request.output == kStandardStreamName;
    if (toStandardOutput && environment.outIsTerminal) {
        messages.error(request.outputSpelling +
                       " -: standard output is a terminal; a run program is written "
                       "to a file or a pipe");
        return kExitUsage;
    }
    std::string reason;
    const std::optional<std::string> program =
        runProgramText(request.programSpelling, request.program, kProgramWidth, reason);
    const std::optional<std::string> cmdLine =
        program ? runProgramText(request.cmdLineSpelling, request.cmdLine, kCmdLineWidth, reason)
                : std::nullopt;
    if (!program || !cmdLine) {
        messages.error(reason);
        return kExitUsage;
    }
    BufferedOutputFile buffered;
    try {
        const Outcome outcome = createRunProgram(
            request.output, *program, *cmdLine, createTemplate,
            [&messages](const std::string& message) {
                messages.stream() << message << '\n' << std::flush;
            },
            toStandardOutput ? buffered : fileSystem);
        if (outcome != Outcome::done) {
            return kExitPlaceholderNotFound;
        }
    } catch (const FileError& error) {
        messages.error(withSystemReason(error.what(), error.systemReason()));
        return kExitFileError;
    }
    if (toStandardOutput) {
        // Whether it arrived is checked once the command is done, as for all output.
        if (environment.binaryOutput) {
            environment.binaryOutput();
        }
        out.write(reinterpret_cast<const char*>(buffered.bytes().data()),
                  static_cast<std::streamsize>(buffered.bytes().size()));
    }
    return kExitSuccess;
}

}  // namespace xolrc::cli

// libFuzzer target: xolrc-cli's command line, in-process, on a file system in memory that
// fails or shortens one of its calls.
//
// Input: byte 0 is the file fault (see fuzz_support.h); byte 1 the mode.
//   - Even mode: the rest is split at zero bytes into at most eight arguments, run as
//     they are, with a file "in.RUN" holding the built-in template beside them.
//   - Odd mode: bytes 2 and 3 give the lengths of a program text and a command-line text,
//     which follow; they are created (in the option spelling bits 1-2 of the mode pick)
//     and then shown.
// Invariants: the exit code is one the help lists and never the internal error; nothing
// printed holds a terminal control, a raw direction mark or BOM or a lone combining mark,
// except a whole run program that create prints (-o -) and JSON Lines,
// which are printable ASCII; a create that succeeds leaves a run program; a refused create
// writes nothing; create then show gives the texts back, escapes read back (a backslash
// doubled only before a backslash or x and two hex digits); no file stays open.
#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "argument_vector.h"
#include "cli_app.h"
#include "exit_codes.h"
#include "fault_injecting_file_system.h"
#include "fuzz_support.h"
#include "in_memory_file_system.h"
#include "run_program_reader.h"
#include "run_template.h"
#include "stored_text.h"

namespace {

using xolrc::fuzz::check;

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CliRun runCli(std::vector<std::string> arguments, xolrc::FileSystem& fileSystem) {
    const xolrc::test::ArgumentVector argv("xolrc-cli", std::move(arguments));
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode =
        xolrc::cli::runCli(argv.count(), argv.values(), out, err, xolrc::runTemplate(), fileSystem);
    return {exitCode, out.str(), err.str()};
}

// Standard output holds printed text, JSON Lines in ASCII (show --json), or one whole run
// program (create -o -).
void checkPrinted(const CliRun& run, const std::vector<std::string>& arguments = {}) {
    using namespace xolrc::cli;
    static const std::set<int> listed = {kExitSuccess, kExitPlaceholderNotFound, kExitFileError,
                                         kExitUsage, kExitOutputError};
    check(listed.count(run.exitCode) == 1, "the exit code is a listed one, not an internal error");
    check(!xolrc::fuzz::holdsTerminalControls(run.err), "stderr holds no terminal control");
    check(!xolrc::fuzz::holdsMisleadingCharacters(run.err),
          "stderr holds no raw direction mark, BOM, or lone combining mark");
    const bool named = !arguments.empty();
    if (named && arguments.front() == "create" && run.out.size() == xolrc::runTemplate().size()) {
        std::istringstream written(run.out);
        if (xolrc::cli::readRunProgram(written, "-").status == xolrc::cli::ReadStatus::ok) {
            return;
        }
    }
    // "--json" after "--" is a file's name; before it "--json=..." is a usage error that
    // prints nothing to stdout, and JSON Lines are the lines that open an object.
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    const bool jsonAsked = named && std::any_of(arguments.begin(), optionsEnd, [](const auto& a) {
                               return a == "--json" || a.starts_with("--json=");
                           });
    if (jsonAsked && (run.out.empty() || run.out.front() == '{')) {
        for (const char c : run.out) {
            check(c == '\n' || (c >= 0x20 && c < 0x7F), "JSON Lines are printable ASCII");
        }
        return;
    }
    check(!xolrc::fuzz::holdsTerminalControls(run.out), "stdout holds no terminal control");
    check(!xolrc::fuzz::holdsMisleadingCharacters(run.out),
          "stdout holds no raw direction mark, BOM, or lone combining mark");
}

std::string withoutTrailingSpaces(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void fuzzArguments(xolrc::fuzz::InputReader& in, xolrc::test::InMemoryFileSystem& disk,
                   xolrc::FileSystem& fileSystem) {
    const auto builtIn = xolrc::runTemplate();
    disk.setContents("in.RUN", {builtIn.begin(), builtIn.end()});
    std::vector<std::string> arguments(1);
    for (const std::uint8_t byte : in.rest()) {
        if (byte != 0) {
            arguments.back() += static_cast<char>(byte);
        } else if (arguments.size() < 8) {
            arguments.emplace_back();
        }
    }
    const CliRun run = runCli(arguments, fileSystem);
    checkPrinted(run, arguments);
    const bool creating = !arguments.empty() && arguments.front() == "create";
    for (const std::string& name : disk.names()) {
        const std::vector<std::uint8_t> bytes = *disk.contents(name);
        const bool untouched = name == "in.RUN" && std::equal(bytes.begin(), bytes.end(),
                                                              builtIn.begin(), builtIn.end());
        if (untouched) {
            continue;
        }
        check(creating, "only create writes");
        if (run.exitCode == xolrc::cli::kExitSuccess) {
            check(xolrc::cli::readRunProgram(name, disk).status == xolrc::cli::ReadStatus::ok,
                  "a create that succeeds leaves a run program");
        }
        if (run.exitCode == xolrc::cli::kExitUsage) {
            xolrc::fuzz::fail("a refused create writes nothing");
        }
    }
}

void fuzzRoundTrip(std::uint8_t mode, xolrc::fuzz::InputReader& in,
                   xolrc::test::InMemoryFileSystem& disk, xolrc::FileSystem& fileSystem) {
    const std::size_t programLength = in.byte();
    const std::size_t cmdLineLength = in.byte();
    // An argument ends at a zero byte, so the texts do too.
    std::string program = in.text(programLength);
    program.erase(std::min(program.find('\0'), program.size()));
    std::string cmdLine = in.text(cmdLineLength);
    cmdLine.erase(std::min(cmdLine.find('\0'), cmdLine.size()));
    std::vector<std::string> arguments = {"create"};
    switch ((mode >> 1) & 3) {
        case 0:
            arguments.insert(arguments.end(), {"-p", program, "-c", cmdLine, "-o", "out.RUN"});
            break;
        case 1:
            arguments.insert(arguments.end(),
                             {"--cmdline=" + cmdLine, "--program=" + program, "--output=out.RUN"});
            break;
        default:
            arguments.insert(arguments.end(),
                             {"-o", "out.RUN", "--program", program, "--cmdline", cmdLine});
            break;
    }
    const CliRun create = runCli(arguments, fileSystem);
    checkPrinted(create);
    if (create.exitCode == xolrc::cli::kExitUsage) {
        check(!disk.contents("out.RUN").has_value(), "a refused create writes nothing");
        return;
    }
    if (create.exitCode != xolrc::cli::kExitSuccess) {
        check(create.exitCode == xolrc::cli::kExitFileError, "only a file error stops a create");
        return;
    }
    const CliRun show = runCli({"show", "out.RUN"}, disk);
    checkPrinted(show);
    check(show.exitCode == xolrc::cli::kExitSuccess, "a created run program can be shown");
    // A letter and its combining accents are stored as the one letter they make.
    const auto composed = [](const std::string& text) {
        return withoutTrailingSpaces(xolrc::readForStorage(text).composed);
    };
    check(xolrc::fuzz::unescaped(show.out) ==
              "program: " + composed(program) + "\ncmdline: " + composed(cmdLine) + "\n",
          "create then show gives the texts back, composed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    xolrc::fuzz::InputReader in({data, size});
    xolrc::fuzz::FaultyDisk faulty(in.byte());
    const std::uint8_t mode = in.byte();
    if ((mode & 1) == 0) {
        fuzzArguments(in, faulty.disk, faulty.files);
    } else {
        fuzzRoundTrip(mode, in, faulty.disk, faulty.files);
    }
    check(faulty.allClosed(), "every file is closed");
    return 0;
}

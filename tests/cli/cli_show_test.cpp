// show of several files, of standard input, and as JSON Lines; create -o - to standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "in_process_cli.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "shown_name.h"
#include "temp_dir.h"

namespace xolrc::cli::test {
namespace {

using xolrc::test::Bytes;
using xolrc::test::filledRunProgram;
using xolrc::test::ProcessRun;
using xolrc::test::readFileBytes;
using xolrc::test::TempDir;
using xolrc::test::utf8Path;
using xolrc::test::writeFileBytes;

std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Several files: each result after its "file:" line, the worst exit code.
TEST(ShowMany, EachFileAfterItsNameAndTheWorstExitCode) {
    const TempDir folder;
    const std::string first = utf8Path(folder.path() / "first.RUN");
    const std::string second = utf8Path(folder.path() / "second.RUN");
    const std::string other = utf8Path(folder.path() / "other.txt");
    const std::string missing = utf8Path(folder.path() / "missing.RUN");
    writeFileBytes(first, filledRunProgram(runTemplate(), "notepad.exe", "/a"));
    writeFileBytes(second, filledRunProgram(runTemplate(), "calc.exe", ""));
    writeFileBytes(other, Bytes{'x'});

    const ProcessRun both = runInProcess({"show", first, second});
    EXPECT_EQ(both.exitCode, 0);
    EXPECT_EQ(both.out, "file: " + shownName(first) +
                            "\nprogram: notepad.exe\ncmdline: /a\nfile: " + shownName(second) +
                            "\nprogram: calc.exe\ncmdline: \n");
    EXPECT_EQ(both.err, "");

    const struct {
        std::vector<std::string> files;
        int exitCode;
    } cases[] = {
        {{first, other}, 1},
        {{other, first}, 1},
        {{first, missing}, 2},
        {{missing, other, first}, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"show"};
        arguments.insert(arguments.end(), c.files.begin(), c.files.end());
        const ProcessRun run = runInProcess(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // Every file is named on stdout, in order, whatever its result.
        std::string names;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("file: ")) {
                names += line.substr(6) + ";";
            }
        }
        std::string expected;
        for (const std::string& file : c.files) {
            expected += shownName(file) + ";";
        }
        EXPECT_EQ(names, expected);
    }
}

TEST(ShowMany, DashReadsStandardInput) {
    std::istringstream in(asText(filledRunProgram(runTemplate(), "notepad.exe", "x y")));
    CliEnvironment environment;
    environment.in = &in;
    const ProcessRun run = runInProcess({"show", "-"}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "program: notepad.exe\ncmdline: x y\n");

    // Standard input that is no run program, one byte too long or too short.
    for (const std::size_t length : {std::size_t{0}, std::size_t{3772}, std::size_t{3774}}) {
        SCOPED_TRACE(length);
        Bytes bytes = filledRunProgram(runTemplate(), "a", "b");
        bytes.resize(length, 0);
        std::istringstream wrong(asText(bytes));
        environment.in = &wrong;
        const ProcessRun refused = runInProcess({"show", "-"}, environment);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err.rfind("xolrc-cli: standard input is not a run program (it is", 0), 0u)
            << refused.err;
    }
}

// The three kinds of result, each one JSON object on its own line that a JSON parser reads.
TEST(ShowJson, OneObjectALineForEachKindOfResult) {
    const TempDir folder;
    const auto goodPath = folder.path() / std::filesystem::path(u8"café.RUN");
    const std::string good = utf8Path(goodPath);
    const std::string other = utf8Path(folder.path() / "other.txt");
    const std::string missing = utf8Path(folder.path() / "missing.RUN");
    // A backslash, a control byte, a code-page character and a byte 1252 leaves undefined
    // (which the code page gives as the C1 control of its number).
    writeFileBytes(goodPath, filledRunProgram(runTemplate(), "C:\\a\x01\xE9\x81", "\x80 x"));
    writeFileBytes(other, Bytes(10, 'x'));

    const ProcessRun run = runInProcess({"show", "--json", good, other, missing});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> objects;
    for (std::string line; std::getline(lines, line);) {
        for (const char c : line) {
            EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << "ASCII only: " << line;
        }
        objects.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(objects.size(), 3u);

    const nlohmann::json& ok = objects[0];
    EXPECT_EQ(ok["file"], good);
    ASSERT_EQ(ok["status"], "ok") << ok.dump();
    EXPECT_EQ(ok["program"], "C:\\a\x01\xC3\xA9\xC2\x81");
    EXPECT_EQ(ok["cmdline"], "\xE2\x82\xAC x");
    std::string fill;
    for (int i = 0; i < 33; ++i) {
        fill += "20";
    }
    EXPECT_EQ(ok["program_bytes"], "433a5c6101e981" + fill);
    EXPECT_EQ(ok["cmdline_bytes"].get<std::string>().substr(0, 6), "802078");
    EXPECT_EQ(ok["cmdline_bytes"].get<std::string>().size(), 160u);
    EXPECT_EQ(ok["unfilled"], nlohmann::json::array());
    EXPECT_FALSE(ok.contains("message"));

    EXPECT_EQ(objects[1]["file"], other);
    EXPECT_EQ(objects[1]["status"], "not-a-run-program");
    EXPECT_EQ(objects[1]["message"],
              other + " is not a run program (it is 10 bytes long, not 3773)");
    EXPECT_FALSE(objects[1].contains("program"));

    EXPECT_EQ(objects[2]["file"], missing);
    EXPECT_EQ(objects[2]["status"], "file-error");
    EXPECT_EQ(
        objects[2]["message"].get<std::string>().rfind("Cannot open file " + missing + ": ", 0),
        0u);
}

TEST(ShowJson, UnfilledPlaceholdersAreListed) {
    const TempDir folder;
    const std::string bare = utf8Path(folder.path() / "bare.RUN");
    writeFileBytes(bare, Bytes(runTemplate().begin(), runTemplate().end()));
    const ProcessRun run = runInProcess({"show", "--json", bare});
    EXPECT_EQ(run.exitCode, 0);
    const nlohmann::json object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["unfilled"], nlohmann::json::array({"program", "cmdline"}));
    EXPECT_EQ(object["program"], std::string(40, 'P'));
    EXPECT_EQ(run.err, "") << "JSON carries the note itself";
}

// create -o - writes the same bytes create writes to a file, and refuses a terminal.
TEST(CreateToStandardOutput, SameBytesAsAFileAndNeverToATerminal) {
    const TempDir folder;
    const std::string file = utf8Path(folder.path() / "file.RUN");
    ASSERT_EQ(runInProcess({"create", "-p", "notepad.exe", "-c", "é", "-o", file}).exitCode, 0);

    // No file "-" appears or changes (one an earlier run left there is no concern of this).
    const std::filesystem::path dash = std::filesystem::current_path() / "-";
    const auto stateOfDash = [&dash] {
        std::error_code error;
        const auto time = std::filesystem::last_write_time(dash, error);
        return error ? std::string("none") : std::to_string(time.time_since_epoch().count());
    };
    const std::string dashBefore = stateOfDash();
    const ProcessRun piped = runInProcess({"create", "-p", "notepad.exe", "-c", "é", "-o", "-"});
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, asText(readFileBytes(file)));
    EXPECT_EQ(stateOfDash(), dashBefore);

    CliEnvironment terminal;
    terminal.outIsTerminal = true;
    const ProcessRun refused = runInProcess({"create", "-p", "x", "-o", "-"}, terminal);
    EXPECT_EQ(refused.exitCode, 64);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("standard output is a terminal"), std::string::npos);

    // A text that cannot be stored sends nothing.
    const ProcessRun overWidth = runInProcess({"create", "-p", std::string(41, 'p'), "-o", "-"});
    EXPECT_EQ(overWidth.exitCode, 64);
    EXPECT_EQ(overWidth.out, "");
}

}  // namespace
}  // namespace xolrc::cli::test

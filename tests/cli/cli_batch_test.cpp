// create --batch: every line checked before anything is written, then the files in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "in_process_cli.h"
#include "named_rows.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "shown_name.h"
#include "temp_dir.h"

namespace xolrc::cli::test {
namespace {

using xolrc::test::Bytes;
using xolrc::test::filledRunProgram;
using xolrc::test::PrintTo;
using xolrc::test::ProcessRun;
using xolrc::test::readFileBytes;
using xolrc::test::TempDir;
using xolrc::test::utf8Path;
using xolrc::test::writeFileBytes;

void writeText(const std::filesystem::path& path, const std::string& text) {
    writeFileBytes(path, Bytes(text.begin(), text.end()));
}

std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// 10,000 lines give the files create gives one at a time, byte for byte. (Under Wine a file
// costs a hundred times what it costs on Linux, so the Windows build writes 1,000.)
#ifdef _WIN32
constexpr int kBatchLines = 1000;
#else
constexpr int kBatchLines = 10000;
#endif

TEST(Batch, TenThousandLinesWriteWhatCreateWritesOneAtATime) {
    const TempDir folder;
    const auto batchFolder = folder.path() / "batch";
    const auto singleFolder = folder.path() / "single";
    std::filesystem::create_directories(batchFolder);
    std::filesystem::create_directories(singleFolder);
    std::string manifest = "# generated\n\n";
    const auto program = [](int i) { return "prog" + std::to_string(i) + ".exe"; };
    const auto cmdLine = [](int i) { return "/n " + std::to_string(i * 7) + " é€"; };
    for (int i = 0; i < kBatchLines; ++i) {
        manifest += utf8Path(batchFolder / (std::to_string(i) + ".RUN")) + "\t" + program(i) +
                    "\t" + cmdLine(i) + "\n";
    }
    writeText(folder.path() / "manifest.tsv", manifest);

    const ProcessRun batch =
        runInProcess({"create", "--batch", utf8Path(folder.path() / "manifest.tsv")});
    EXPECT_EQ(batch.exitCode, 0) << batch.err.substr(0, 500);
    EXPECT_EQ(batch.err, "");
    EXPECT_EQ(batch.out, std::to_string(kBatchLines) + " run programs written\n");
    EXPECT_EQ(filesIn(batchFolder), static_cast<std::size_t>(kBatchLines));
    for (int i = 0; i < kBatchLines; i += i < 20 ? 1 : 97) {
        SCOPED_TRACE(i);
        const std::string name = std::to_string(i) + ".RUN";
        ASSERT_EQ(runInProcess({"create", "-p", program(i), "-c", cmdLine(i), "-o",
                                utf8Path(singleFolder / name)})
                      .exitCode,
                  0);
        EXPECT_EQ(readFileBytes(batchFolder / name), readFileBytes(singleFolder / name));
    }
}

struct RefusedLineCase {
    const char* name;
    std::string line;  // "OUT" stands for a name in the test's folder
    std::string reason;
};

class BatchRefuses : public ::testing::TestWithParam<RefusedLineCase> {};

// One bad line among good ones: nothing is written, exit 64, the line named with its number.
TEST_P(BatchRefuses, TheLineByNumberAndWritesNothing) {
    const RefusedLineCase& c = GetParam();
    const TempDir folder;
    const auto outputs = folder.path() / "out";
    std::filesystem::create_directories(outputs);
    const std::string out = utf8Path(outputs / "bad.RUN");
    std::string line = c.line;
    for (std::size_t at; (at = line.find("OUT")) != std::string::npos;) {
        line.replace(at, 3, out);
    }
    const std::string manifest = utf8Path(outputs / "a.RUN") + "\tnotepad.exe\t/a\n# note\n" +
                                 line + "\n" + utf8Path(outputs / "b.RUN") + "\tcalc.exe\t\n";
    writeText(folder.path() / "manifest.tsv", manifest);

    const ProcessRun run =
        runInProcess({"create", "--batch", utf8Path(folder.path() / "manifest.tsv")});

    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("xolrc-cli: line 3: " + c.reason, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("xolrc-cli: 1 line refused; no run program written\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(filesIn(outputs), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchRefuses,
    ::testing::Values(
        RefusedLineCase{"TwoFields", "OUT\tnotepad.exe", "it has 2 fields"},
        RefusedLineCase{"FourFields", "OUT\ta\tb\tc", "it has 4 fields"},
        RefusedLineCase{"OneField", "OUT", "it has 1 field;"},
        RefusedLineCase{"ProgramOverWidth", "OUT\t" + std::string(41, 'p') + "\t",
                        "PROGRAM is 41 characters long; a run program holds at most 40"},
        RefusedLineCase{"CmdLineOverWidth", "OUT\tx\t" + std::string(81, 'c'),
                        "CMDLINE is 81 characters long"},
        RefusedLineCase{"NotInCodePage", "OUT\t\xCE\xA9.exe\t", "PROGRAM: the character"},
        RefusedLineCase{"ControlCharacter", "OUT\tx\ta\x1B", "CMDLINE: the control character"},
        RefusedLineCase{"InvalidUtf8", "OUT\tx\ta\xFF", "CMDLINE: invalid UTF-8"},
        RefusedLineCase{"EmptyOutput", "\tx\ty", "OUTPUT is empty"},
        RefusedLineCase{"StandardOutput", "-\tx\ty", "OUTPUT is \"-\""},
        RefusedLineCase{"FolderName", "OUT/\tx\ty", "OUTPUT "},
        RefusedLineCase{"DotDot", "OUT/..\tx\ty", "OUTPUT "},
        RefusedLineCase{"LineTooLong", "OUT\tx\t" + std::string(70000, 'c'),
                        "it is longer than 65536 bytes"}),
    xolrc::test::RowName());

// Two lines naming one output, however spelled, are refused by the later line's number.
TEST(Batch, TwoLinesNamingOneOutputAreRefused) {
    const TempDir folder;
    const auto outputs = folder.path() / "out";
    std::filesystem::create_directories(outputs / "sub");
    const std::string manifest = utf8Path(outputs / "a.RUN") + "\tx\t\n" +
                                 utf8Path(outputs / "b.RUN") + "\tx\t\n" +
                                 utf8Path(outputs / "sub" / ".." / "a.RUN") + "\ty\t\n" +
                                 utf8Path(outputs / "." / "b.RUN") + "\ty\t\n";
    writeText(folder.path() / "manifest.tsv", manifest);
    const ProcessRun run =
        runInProcess({"create", "--batch", utf8Path(folder.path() / "manifest.tsv")});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_NE(run.err.find("xolrc-cli: line 3: OUTPUT "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" is also the output of line 1\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" is also the output of line 2\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("2 lines refused"), std::string::npos) << run.err;
    EXPECT_EQ(filesIn(outputs), 1u);  // the folder "sub" alone
}

// After the check, a file error on one line is reported and the other lines are written;
// the exit code is the worst.
TEST(Batch, FileErrorOnOneLineLetsTheOthersGoOn) {
    const TempDir folder;
    const std::string missingFolder = utf8Path(folder.path() / "missing" / "x.RUN");
    writeText(folder.path() / "manifest.tsv",
              utf8Path(folder.path() / "a.RUN") + "\ta\t\r\n" + missingFolder + "\tb\t\r\n" +
                  utf8Path(folder.path() / "c.RUN") + "\tc\t/c\r\n");
    const ProcessRun run =
        runInProcess({"create", "--batch", utf8Path(folder.path() / "manifest.tsv")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind(
                  "xolrc-cli: line 2: Cannot create file " + shownName(missingFolder) + ": ", 0),
              0u)
        << run.err;
    EXPECT_EQ(run.out, "2 run programs written, 1 not\n");
    EXPECT_EQ(readFileBytes(folder.path() / "c.RUN"), filledRunProgram(runTemplate(), "c", "/c"));
    EXPECT_EQ(readFileBytes(folder.path() / "a.RUN"), filledRunProgram(runTemplate(), "a", ""));
}

// A manifest's long output name is shortened in its message, as an argument is.
TEST(Batch, MessagesShortenALongOutputName) {
    const TempDir folder;
    const std::string name =
        utf8Path(folder.path() / "missing") + "/" + std::string(3000, 'n') + ".RUN";
    writeText(folder.path() / "manifest.tsv", name + "\tx\t\n");
    const ProcessRun run =
        runInProcess({"create", "--batch", utf8Path(folder.path() / "manifest.tsv")});
    EXPECT_EQ(run.exitCode, 2);
    const std::string firstLine = run.err.substr(0, run.err.find('\n'));
    EXPECT_LT(firstLine.size(), 400u) << firstLine;
    EXPECT_NE(firstLine.find("..." + std::string(50, 'n')), std::string::npos) << firstLine;
}

TEST(Batch, ManifestFromStandardInputWithProgressOnATerminal) {
    const TempDir folder;
    std::string manifest;
    for (int i = 0; i < 150; ++i) {
        manifest += utf8Path(folder.path() / (std::to_string(i) + ".RUN")) + "\tp\tc\n";
    }
    std::istringstream in(manifest);
    CliEnvironment environment;
    environment.in = &in;
    environment.errIsTerminal = true;
    const ProcessRun run = runInProcess({"create", "--batch", "-"}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "150 run programs written\n");
    EXPECT_NE(run.err.find("\rxolrc-cli: writing 150 of 150"), std::string::npos);
    EXPECT_EQ(filesIn(folder.path()), 150u);
    EXPECT_EQ(readFileBytes(folder.path() / "149.RUN"), filledRunProgram(runTemplate(), "p", "c"));

    // Not a terminal: no progress line.
    std::istringstream again(manifest);
    environment.in = &again;
    environment.errIsTerminal = false;
    EXPECT_EQ(runInProcess({"create", "--batch", "-"}, environment).err, "");
}

TEST(Batch, UsageErrorsAndAMissingManifest) {
    const TempDir folder;
    const std::string manifest = utf8Path(folder.path() / "manifest.tsv");
    writeText(manifest, "");
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string errStart;
    } cases[] = {
        {{"create", "--batch", manifest, "-o", "x.RUN"}, 64, "xolrc-cli: create: --batch takes"},
        {{"create", "--batch", manifest, "-p", "x"}, 64, "xolrc-cli: create: --batch takes"},
        {{"create", "--batch="}, 64, "xolrc-cli: --batch: the manifest's name is empty"},
        {{"create", "--batch", manifest + ".missing"},
         2,
         "xolrc-cli: Cannot open file " + shownName(manifest) + ".missing: "},
        {{"create", "--batch", manifest}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ProcessRun run = runInProcess(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
    }
    EXPECT_EQ(runInProcess({"create", "--batch", manifest}).out, "0 run programs written\n");
}

// A template without placeholders: every line would meet it, so the batch stops at the first.
TEST(Batch, TemplateWithoutPlaceholderStopsTheBatch) {
    const TempDir folder;
    writeText(folder.path() / "manifest.tsv", utf8Path(folder.path() / "a.RUN") + "\tx\t\n" +
                                                  utf8Path(folder.path() / "b.RUN") + "\tx\t\n");
    const Bytes noPlaceholders(runTemplate().size(), 0);
    const ProcessRun run =
        runInProcess({"create", "--batch", utf8Path(folder.path() / "manifest.tsv")},
                     CliEnvironment{}, noPlaceholders);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("line 1: the template lacks a placeholder; the batch stops"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "b.RUN"));
    EXPECT_EQ(run.out, "0 run programs written, 2 not\n");
}

}  // namespace
}  // namespace xolrc::cli::test

// create --batch: every line checked before anything is written, then the files in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <streambuf>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#endif
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "argument_vector.h"
#include "fault_injecting_file_system.h"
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

#ifdef _WIN32
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif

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
    // "OUT" stands for a name in the test's folder, "DIR" for a folder there, "MANIFEST"
    // for the manifest and "FIFO" for a FIFO beside it.
    std::string line;
    std::string reason;
    std::string reasonEnd = {};  // how the line's message ends, when it names a file
};

class BatchRefuses : public ::testing::TestWithParam<RefusedLineCase> {};

// One bad line among good ones: nothing is written, exit 64, the line named with its number.
TEST_P(BatchRefuses, TheLineByNumberAndWritesNothing) {
    const RefusedLineCase& c = GetParam();
    const TempDir folder;
    const auto outputs = folder.path() / "out";
    std::filesystem::create_directories(outputs);
    std::string line = c.line;
    const auto put = [&line](const std::string& placeholder, const std::string& name) {
        for (std::size_t at; (at = line.find(placeholder)) != std::string::npos;) {
            line.replace(at, placeholder.size(), name);
        }
    };
    put("MANIFEST", utf8Path(folder.path() / "manifest.tsv"));
    put("FIFO", utf8Path(folder.path() / "pipe"));
    put("OUT", utf8Path(outputs / "bad.RUN"));
    put("DIR", utf8Path(outputs));
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(utf8Path(folder.path() / "pipe").c_str(), 0600), 0);
#endif
    const std::string manifest = utf8Path(outputs / "a.RUN") + "\tnotepad.exe\t/a\n# note\n" +
                                 line + "\n" + utf8Path(outputs / "b.RUN") + "\tcalc.exe\t\n";
    writeText(folder.path() / "manifest.tsv", manifest);

    const ProcessRun run =
        runInProcess({"create", "--batch", utf8Path(folder.path() / "manifest.tsv")});

    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("xolrc-cli: line 3: " + c.reason, 0), 0u) << run.err;
    const std::string firstLine = run.err.substr(0, run.err.find('\n'));
    EXPECT_TRUE(firstLine.ends_with(c.reasonEnd)) << firstLine;
    EXPECT_NE(run.err.find("xolrc-cli: 1 line refused; no run program written\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(filesIn(outputs), 0u);
}

std::vector<RefusedLineCase> refusedLines() {
    std::vector<RefusedLineCase> rows{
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
                        "it is longer than 65536 bytes"},
        RefusedLineCase{"OneByteOverTheLongestLine", "#" + std::string(65536, 'c'),
                        "it is longer than 65536 bytes"},
        RefusedLineCase{"ZeroByteInOutput", std::string("OUT\0x\tx\ty", 9),
                        "OUTPUT holds a zero byte"},
        RefusedLineCase{"ExistingFolder", "DIR\tx\ty", "OUTPUT ", " names a folder"},
        RefusedLineCase{"TheManifestItself", "MANIFEST\tx\ty", "OUTPUT ",
                        " is the manifest itself"},
    };
#ifndef _WIN32
    rows.insert(rows.end(),
                {
                    RefusedLineCase{"Fifo", "FIFO\tx\ty", "OUTPUT ",
                                    " is not a regular file (a device, FIFO or socket)"},
                    RefusedLineCase{"Device", "/dev/null\tx\ty", "OUTPUT /dev/null",
                                    " is not a regular file (a device, FIFO or socket)"},
                });
#else
    // Windows names are Unicode: a name that is no UTF-8 names no file. (On POSIX it is the
    // file's bytes, cli_process_test.cpp.)
    rows.push_back(RefusedLineCase{"OutputNotUtf8", "\xFF.RUN\tx\ty",
                                   "OUTPUT \\xFF.RUN: invalid UTF-8: byte 0xFF at offset 0\n"});
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchRefuses, ::testing::ValuesIn(refusedLines()),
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

// The shapes a line may take at the edges of the rule: each manifest writes its one file.
struct LineShapeCase {
    const char* name;
    std::string manifest;  // "OUT" stands for the output's name
};

class BatchTakes : public ::testing::TestWithParam<LineShapeCase> {};

TEST_P(BatchTakes, TheLineAsItsOneFile) {
    const TempDir folder;
    std::string manifest = GetParam().manifest;
    const std::string out = utf8Path(folder.path() / "a.RUN");
    manifest.replace(manifest.find("OUT"), 3, out);
    writeText(folder.path() / "manifest.tsv", manifest);
    const ProcessRun run =
        runInProcess({"create", "--batch", utf8Path(folder.path() / "manifest.tsv")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "1 run program written\n");
    EXPECT_EQ(readFileBytes(folder.path() / "a.RUN"), filledRunProgram(runTemplate(), "p", "c"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchTakes,
    ::testing::Values(LineShapeCase{"LastLineWithoutALineEnd", "# first\nOUT\tp\tc"},
                      LineShapeCase{"LastLineWithACarriageReturnOnly", "OUT\tp\tc\r"},
                      LineShapeCase{"LineOfExactlyTheLongestLength",
                                    "#" + std::string(65535, 'x') + "\nOUT\tp\tc\n"},
                      LineShapeCase{"LongestLineBeforeACarriageReturn",
                                    "#" + std::string(65535, 'x') + "\r\nOUT\tp\tc\r\n"},
                      LineShapeCase{"ByteOrderMarkBeforeTheFirstLine", "\xEF\xBB\xBFOUT\tp\tc\n"},
                      LineShapeCase{"ByteOrderMarkBeforeAComment",
                                    "\xEF\xBB\xBF# note\nOUT\tp\tc\n"}),
    xolrc::test::RowName());

// A byte order mark on standard input is dropped as in a file; only at the very start.
TEST(Batch, ByteOrderMarkOnStandardInputIsNoPartOfTheName) {
    const TempDir folder;
    const std::string out = utf8Path(folder.path() / "a.RUN");
    std::istringstream in("\xEF\xBB\xBF" + out + "\tp\tc\n\xEF\xBB\xBF" + out + "2\tp\tc\n");
    CliEnvironment environment;
    environment.in = &in;
    const ProcessRun run = runInProcess({"create", "--batch", "-"}, environment);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.err.rfind("xolrc-cli: line 2: Cannot create file \\xEF\\xBB\\xBF", 0), 0u)
        << run.err;
    EXPECT_EQ(run.out, "1 run program written, 1 not\n");
    EXPECT_EQ(readFileBytes(folder.path() / "a.RUN"), filledRunProgram(runTemplate(), "p", "c"));
}

// The progress line shows from exactly 100 lines on.
TEST(Batch, ProgressShowsFromExactlyAHundredLines) {
    for (const int lines : {99, 100}) {
        SCOPED_TRACE(lines);
        const TempDir folder;
        std::string manifest;
        for (int i = 0; i < lines; ++i) {
            manifest += utf8Path(folder.path() / (std::to_string(i) + ".RUN")) + "\tp\tc\n";
        }
        std::istringstream in(manifest);
        CliEnvironment environment;
        environment.in = &in;
        environment.errIsTerminal = true;
        const ProcessRun run = runInProcess({"create", "--batch", "-"}, environment);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string shown = "\rxolrc-cli: writing 100 of 100";
        EXPECT_EQ(run.err.find(shown) != std::string::npos, lines == 100) << run.err;
        EXPECT_EQ(run.err.empty(), lines == 99) << run.err;
    }
}

// A stream buffer whose reading fails after some bytes, as a device or a broken pipe does.
class FailingInput final : public std::streambuf {
public:
    explicit FailingInput(std::string first) : first_(std::move(first)) {
        setg(first_.data(), first_.data(), first_.data() + first_.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("input/output error"); }

private:
    std::string first_;
};

// A read that fails, of standard input or of a manifest file, ends the batch before the
// check with the reason, and nothing is written.
TEST(Batch, ReadErrorOfTheManifestWritesNothing) {
    const TempDir folder;
    const std::string line = utf8Path(folder.path() / "a.RUN") + "\tp\tc\n";
    FailingInput failing(line);
    std::istream in(&failing);
    CliEnvironment environment;
    environment.in = &in;
    const ProcessRun fromInput = runInProcess({"create", "--batch", "-"}, environment);
    EXPECT_EQ(fromInput.exitCode, 2);
    EXPECT_EQ(fromInput.err, "xolrc-cli: Cannot read standard input\n");
    EXPECT_EQ(fromInput.out, "");

    const std::string manifest = utf8Path(folder.path() / "manifest.tsv");
    writeText(manifest, line);
    xolrc::test::FaultInjectingFileSystem fileSystem(platformFileSystem());
    fileSystem.failCall(3);  // the open for reading, its length, then its first read
    const xolrc::test::ArgumentVector argv("xolrc-cli", {"create", "--batch", manifest});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runCli(argv.count(), argv.values(), out, err, runTemplate(), fileSystem), 2);
    ASSERT_TRUE(fileSystem.firstFault());
    EXPECT_EQ(fileSystem.firstFault()->call, xolrc::test::FileCall::read);
    EXPECT_EQ(err.str().rfind("xolrc-cli: Cannot read file " + shownName(manifest), 0), 0u)
        << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a.RUN"));
}

// Two names of one file are one output however they reach it; two files are two outputs
// however alike their names. Each name is in the test's folder unless it says "{dir}".
struct SameFileCase {
    const char* name;
    // Makes what the two names need in the folder.
    std::function<void(const std::filesystem::path&)> prepare;
    std::string first;
    std::string second;
    bool oneFile;
};

class BatchOutputs : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(BatchOutputs, AreOneWhenTheSystemOpensOneFile) {
    const SameFileCase& c = GetParam();
    const TempDir folder;
    std::filesystem::create_directories(folder.path() / "sub" / "deep");
    c.prepare(folder.path());
    const auto before = [&] {
        std::vector<std::pair<std::string, Bytes>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            if (entry.is_regular_file()) {
                files.emplace_back(utf8Path(entry.path()), readFileBytes(entry.path()));
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::string dir = utf8Path(folder.path()) + kSeparator;
    const auto spelled = [&dir](std::string name) {
        const std::size_t at = name.find("{dir}");
        return at == std::string::npos ? dir + name : name.replace(at, 5, dir);
    };
    const std::string first = spelled(c.first);
    const std::string second = spelled(c.second);
    writeText(folder.path() / "manifest.tsv", first + "\tfirst\t\n" + second + "\tsecond\t\n");
    const auto untouched = before();

    const ProcessRun run =
        runInProcess({"create", "--batch", utf8Path(folder.path() / "manifest.tsv")});
    if (c.oneFile) {
        EXPECT_EQ(run.exitCode, 64) << run.err;
        EXPECT_NE(run.err.find("xolrc-cli: line 2: OUTPUT " + shownName(second) +
                               " is also the output of line 1\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(before(), untouched) << "nothing is written";
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "2 run programs written\n");
        EXPECT_EQ(readFileBytes(first), filledRunProgram(runTemplate(), "first", ""));
        EXPECT_EQ(readFileBytes(second), filledRunProgram(runTemplate(), "second", ""));
    }
}

void existing(const std::filesystem::path& path) {
    writeText(path, "older");
}

std::vector<SameFileCase> sameFileRows() {
    const auto nothing = [](const std::filesystem::path&) {};
#ifdef _WIN32
    // As NTFS compares names: in any letter case, Unicode's too, and through the long-path
    // and device-namespace forms of a drive's path.
    return {
        SameFileCase{"LongPathForm", nothing, "a.RUN", "\\\\?\\{dir}a.RUN", true},
        SameFileCase{"DeviceNamespaceFormOfADrive", nothing, "a.RUN", "\\\\.\\{dir}a.RUN", true},
        SameFileCase{"AccentedLetterCase", nothing, "\xC3\xA9.RUN", "\xC3\x89.RUN", true},
        SameFileCase{"GreekLetterCase", nothing, "\xCE\xA3.RUN", "\xCF\x83.RUN", true},
        SameFileCase{"ExistingFileInAnotherCase",
                     [](const std::filesystem::path& f) { existing(f / "a.RUN"); }, "a.RUN",
                     "A.RUN", true},
        SameFileCase{"TwoFilesOfAlikeNames", nothing, "a.RUN", "a.RUN.RUN", false},
    };
#else
    return {SameFileCase{"SymbolicLinkToAnExistingFile",
                         [](const std::filesystem::path& f) {
                             existing(f / "a.RUN");
                             std::filesystem::create_symlink("a.RUN", f / "l.RUN");
                         },
                         "a.RUN", "l.RUN", true},
            SameFileCase{"DanglingSymbolicLinkAndTheNameItCreates",
                         [](const std::filesystem::path& f) {
                             std::filesystem::create_symlink("sub/n.RUN", f / "l.RUN");
                         },
                         "l.RUN", "sub/n.RUN", true},
            SameFileCase{"HardLink",
                         [](const std::filesystem::path& f) {
                             existing(f / "a.RUN");
                             std::filesystem::create_hard_link(f / "a.RUN", f / "h.RUN");
                         },
                         "a.RUN", "h.RUN", true},
            SameFileCase{"NewFileThroughALinkedFolder",
                         [](const std::filesystem::path& f) {
                             std::filesystem::create_directory_symlink("sub", f / "ldir");
                         },
                         "sub/c.RUN", "ldir/c.RUN", true},
            SameFileCase{"DotDotAfterALinkIsTheLinkTargetsParent",
                         [](const std::filesystem::path& f) {
                             std::filesystem::create_directory_symlink("sub/deep", f / "lnk");
                         },
                         "sub/b.RUN", "lnk/../b.RUN", true},
            SameFileCase{"DotDotAfterALinkIsNotTheLinksOwnFolder",
                         [](const std::filesystem::path& f) {
                             std::filesystem::create_directory_symlink("sub/deep", f / "lnk");
                         },
                         "a.RUN", "lnk/../a.RUN", false},
            SameFileCase{"LetterCaseMakesTwoFilesHere", nothing, "a.RUN", "A.RUN", false}};
#endif
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchOutputs, ::testing::ValuesIn(sameFileRows()),
                         xolrc::test::RowName());

#ifndef _WIN32
// The platform's file system as the batch reaches it, for a test to change one answer of.
class PlatformFiles : public FileSystem {
public:
    OpenedFile createOrReplace(const std::string& path) override {
        return platformFileSystem().createOrReplace(path);
    }
    OpenedFile openExisting(const std::string& path) override {
        return platformFileSystem().openExisting(path);
    }
    OpenedFile openForReading(const std::string& path) override {
        return platformFileSystem().openForReading(path);
    }
    NameLookup lookUp(const std::string& path) override {
        return platformFileSystem().lookUp(path);
    }
};

// The file system, with an action of another process's before the batch writes its first
// file, that is, once the check is over.
class ActingBeforeTheFirstWrite final : public PlatformFiles {
public:
    explicit ActingBeforeTheFirstWrite(std::function<void()> action) : action_(std::move(action)) {}
    OpenedFile createOrReplace(const std::string& path) override {
        if (action_) {
            std::exchange(action_, {})();
        }
        return PlatformFiles::createOrReplace(path);
    }

private:
    std::function<void()> action_;
};

// The platform's file system, but with the folder "fold" taken for one that finds names in
// any letter case (as a FAT file system does; the real one is in the process tests, where
// the kernel has vfat): which names the check then takes for one.
class FoldingFolder final : public PlatformFiles {
public:
    bool namesFoldCase(const std::string& path) override {
        ++asked;
        return path.find("/fold/") != std::string::npos;
    }
    int asked = 0;
};

TEST(Batch, NewNamesInAFoldingFolderAreOneInAnyAsciiLetterCase) {
    const struct {
        const char* name;
        const char* second;
        const char* refused;
    } rows[] = {
        {"ASCII letter case", "fold/a.run", "fold/a.run"},
        // Other letters each file system folds its own way: the write's identity check
        // tells those.
        {"accented letters left as they are", "fold/\xC3\xA9.RUN", nullptr},
        {"another folder", "other/A.RUN", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TempDir folder;
        std::filesystem::create_directory(folder.path() / "fold");
        std::filesystem::create_directory(folder.path() / "other");
        const std::string dir = utf8Path(folder.path()) + "/";
        const std::string first = row.second[5] == '\xC3' ? "fold/\xC3\x89.RUN" : "fold/A.RUN";
        const std::string manifest = utf8Path(folder.path() / "manifest.tsv");
        writeText(manifest, dir + first + "\tp\t\n" + dir + "fold/B.RUN\tp\t\n" + dir + row.second +
                                "\tq\t\n");
        FoldingFolder fileSystem;
        const xolrc::test::ArgumentVector argv("xolrc-cli", {"create", "--batch", manifest});
        std::ostringstream out;
        std::ostringstream err;
        const int exitCode =
            runCli(argv.count(), argv.values(), out, err, runTemplate(), fileSystem);
        EXPECT_LE(fileSystem.asked, 2) << "once a folder";
        if (row.refused != nullptr) {
            EXPECT_EQ(exitCode, 64);
            EXPECT_EQ(err.str(), "xolrc-cli: line 3: OUTPUT " + shownName(dir + row.refused) +
                                     " is also the output of line 1\n"
                                     "xolrc-cli: 1 line refused; no run program written\n");
        } else {
            EXPECT_EQ(exitCode, 0) << err.str();
            EXPECT_EQ(out.str(), "3 run programs written\n");
        }
    }
}

// Another program cuts the manifest, or rewrites it in place so that a later line names the
// first line's output, while the batch runs: what is written is what was checked.
TEST(Batch, ManifestChangedWhileTheBatchRunsChangesNothing) {
    constexpr int kLines = 2000;
    const struct {
        const char* name;
        void (*change)(const std::string& manifest, const std::string& firstLine);
    } changes[] = {
        {"cut to nothing",
         [](const std::string& manifest, const std::string&) { ::truncate(manifest.c_str(), 0); }},
        {"cut inside a line", [](const std::string& manifest,
                                 const std::string&) { ::truncate(manifest.c_str(), 70000); }},
        {"line 2 rewritten in place to name line 1's output",
         [](const std::string& manifest, const std::string& firstLine) {
             std::fstream file(manifest, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(static_cast<std::streamoff>(firstLine.size()));
             file << firstLine;
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const TempDir folder;
        const auto name = [&](int i) {
            const std::string number = std::to_string(100000 + i);
            return utf8Path(folder.path() / (number + ".RUN")) + "\tp" + number + "\tc\n";
        };
        std::string manifest;
        for (int i = 0; i < kLines; ++i) {
            manifest += name(i);
        }
        const std::string manifestName = utf8Path(folder.path() / "manifest.tsv");
        writeText(manifestName, manifest);
        std::string changed;
        ActingBeforeTheFirstWrite fileSystem([&] {
            changed = xolrc::test::runInChildProcess([&] {
                change.change(manifestName, name(0));
                return std::string("changed");
            });
        });
        const xolrc::test::ArgumentVector argv("xolrc-cli", {"create", "--batch", manifestName});
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runCli(argv.count(), argv.values(), out, err, runTemplate(), fileSystem), 0)
            << err.str();
        EXPECT_EQ(changed, "changed");
        EXPECT_EQ(out.str(), std::to_string(kLines) + " run programs written\n");
        EXPECT_EQ(err.str(), "");
        for (const int i : {0, 1, kLines / 2, kLines - 1}) {
            const std::string number = std::to_string(100000 + i);
            EXPECT_EQ(readFileBytes(folder.path() / (number + ".RUN")),
                      filledRunProgram(runTemplate(), "p" + number, "c"))
                << number;
        }
        EXPECT_EQ(filesIn(folder.path()), static_cast<std::size_t>(kLines) + 1);
    }
}
// Another program makes a later line's name lead to an earlier line's file once the check is
// over: the earlier run program is lost, and the batch says so and counts it so.
TEST(Batch, NameChangedAfterTheCheckToAnEarlierLinesFileIsToldAndCounted) {
    const TempDir folder;
    const std::string first = utf8Path(folder.path() / "a.RUN");
    const std::string second = utf8Path(folder.path() / "b.RUN");
    const std::string manifest = utf8Path(folder.path() / "manifest.tsv");
    writeText(manifest, first + "\tfirst\t\n" + second + "\tsecond\t\n");
    std::string changed;
    ActingBeforeTheFirstWrite fileSystem([&] {
        changed = xolrc::test::runInChildProcess([&] {
            return ::symlink(first.c_str(), second.c_str()) == 0 ? std::string("linked")
                                                                 : std::string("not linked");
        });
    });
    const xolrc::test::ArgumentVector argv("xolrc-cli", {"create", "--batch", manifest});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runCli(argv.count(), argv.values(), out, err, runTemplate(), fileSystem), 2);
    EXPECT_EQ(changed, "linked");
    EXPECT_EQ(err.str(), "xolrc-cli: line 2: OUTPUT " + shownName(second) +
                             " reached the file line 1 wrote, whose run program is lost: a name "
                             "changed after the check\n");
    EXPECT_EQ(out.str(), "1 run program written, 1 not\n");
    EXPECT_EQ(readFileBytes(folder.path() / "a.RUN"),
              filledRunProgram(runTemplate(), "second", ""));
}
#endif
}  // namespace
}  // namespace xolrc::cli::test

// The built xolrc-cli run as a real process: exit codes, stdout, stderr and the bytes it
// writes, checked with cmp against the template; and the tool among hostile neighbours: a
// full stdout, a file size limit, a FIFO, files other processes hold by each lock kind.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "exit_codes.h"
#include "file_bytes.h"
#include "missing_prerequisite.h"
#include "named_rows.h"
#include "program_run.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "run_template_layout.h"
#include "temp_dir.h"

namespace xolrc::cli::test {
namespace {

// The shared test support.
using namespace xolrc::test;
using xolrc::test::PrintTo;

ProcessRun runTool(const std::vector<std::string>& arguments, const TempDir& folder) {
    return runProgram(XOLRC_CLI_EXECUTABLE, arguments, folder.path());
}

TEST(Process, CreateChangesOnlyThePlaceholdersAndShowReadsThemBack) {
    const TempDir folder;
    const std::string output = utf8Path(folder.path() / "notepad.RUN");
    const std::string original = utf8Path(folder.path() / "template.bin");
    writeFileBytes(original, runTemplate());

    const ProcessRun create =
        runTool({"create", "-p", "notepad.exe", "-c", "é €", "-o", output}, folder);
    ASSERT_EQ(create.exitCode, kExitSuccess) << create.err;
    EXPECT_EQ(create.out, "");
    EXPECT_EQ(create.err, "");
    EXPECT_EQ(readFileBytes(output), filledRunProgram(runTemplate(), "notepad.exe", "\xE9 \x80"));

    // cmp -l lists every differing byte as "offset(1-based) old new" and exits 1.
    const ProcessRun cmp = runProgram("cmp", {"-l", original, output}, folder.path());
    EXPECT_EQ(cmp.exitCode, 1) << cmp.err;
    std::istringstream differences(cmp.out);
    std::size_t offset = 0;
    std::string oldByte;
    std::string newByte;
    std::size_t count = 0;
    while (differences >> offset >> oldByte >> newByte) {
        EXPECT_TRUE(layout::insidePlaceholder(offset - 1)) << "offset " << offset - 1;
        ++count;
    }
    EXPECT_EQ(count, layout::kProgramPlaceholderWidth + layout::kCmdLinePlaceholderWidth);

    const ProcessRun show = runTool({"show", output}, folder);
    EXPECT_EQ(show.exitCode, kExitSuccess);
    EXPECT_EQ(show.out, "program: notepad.exe\ncmdline: é €\n");
    EXPECT_EQ(show.err, "");
}

TEST(Process, ExitCodesAndMessages) {
    const TempDir folder;
    const std::string inMissingFolder = utf8Path(folder.path() / "missing" / "out.RUN");
    const std::string overWidth = utf8Path(folder.path() / "long.RUN");
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string errStart;
    } cases[] = {
        {{"create", "-o", inMissingFolder},
         kExitFileError,
         "",
         "xolrc-cli: Cannot create file " + inMissingFolder + ": No such file or directory\n"},
        {{"create", "-o", overWidth, "-c", std::string(81, 'c')},
         kExitUsage,
         "",
         "xolrc-cli: -c is 81 characters long"},
        {{"show", inMissingFolder},
         kExitFileError,
         "",
         "xolrc-cli: Cannot open file " + inMissingFolder + ": No such file or directory\n"},
        {{"--version"}, kExitSuccess, "xolrc-cli 1.0.0.0\n", ""},
        {{}, kExitUsage, "", "Writes and reads run programs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        const ProcessRun run = runTool(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
        EXPECT_EQ(run.err.empty(), c.errStart.empty()) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(overWidth));
}

// The tool run by sh, which first does what `setup` says ("ulimit -f 2", "exec >/dev/full").
ProcessRun runToolAfter(const std::string& setup, const std::vector<std::string>& arguments,
                        const TempDir& folder) {
    std::vector<std::string> shellArguments = {"-c", setup + " && exec \"$0\" \"$@\"",
                                               XOLRC_CLI_EXECUTABLE};
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    return runProgram("sh", shellArguments, folder.path());
}

// Output that never arrives is an error, with a word on stderr and its own exit code.
TEST(Process, FullStandardOutputIsAnError) {
    const TempDir folder;
    const std::string file = utf8Path(folder.path() / "shown.RUN");
    ASSERT_EQ(runTool({"create", "-o", file}, folder).exitCode, kExitSuccess);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"show", file}, {"--help"}, {"--version"}}) {
        SCOPED_TRACE(arguments.front());
        const ProcessRun run = runToolAfter("exec >/dev/full", arguments, folder);
        EXPECT_EQ(run.exitCode, kExitOutputError);
        EXPECT_EQ(run.err.rfind("xolrc-cli: cannot write to standard output", 0), 0u) << run.err;
    }
}

// Under a file size limit (sh's ulimit -f counts 512-byte blocks) the process is not ended
// by SIGXFSZ: it says "Stream write error" with the system's reason, and exits 2. A limit
// of 0 has the kernel signal the template's first write (and would end any process that
// writes a message to a file, so stderr goes nowhere there); one inside the template cuts
// that write short and signals the next; one just past it lets the template through.
TEST(Process, FileSizeLimitIsAStreamWriteErrorWithItsReason) {
    const struct {
        const char* limit;
        int exitCode;
        const char* err;
    } cases[] = {
        {"ulimit -f 0 && exec 2>/dev/null", 2, ""},
        {"ulimit -f 2", 2, "xolrc-cli: Stream write error: File too large\n"},
        {"ulimit -f 8", kExitSuccess, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const TempDir folder;
        const std::string file = utf8Path(folder.path() / "limited.RUN");
        const ProcessRun run = runToolAfter(c.limit, {"create", "-p", "x", "-o", file}, folder);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

// A real full disk: a 16 KiB tmpfs, filled up first, mounted in a mount namespace of the
// test's own (so nothing outlives the run). Mounting needs root: as another user (a
// distribution's build) it skips, and fails in the test command, which runs as root.
TEST(Process, FullDiskIsAStreamWriteErrorWithItsReason) {
    if (::geteuid() != 0) {
        XOLRC_MISSING_PREREQUISITE("root, to mount a small tmpfs in a mount namespace");
    }
    const TempDir folder;
    const std::string disk = utf8Path(folder.path() / "disk");
    std::filesystem::create_directory(disk);
    const std::string file = disk + "/full.RUN";
    const ProcessRun run =
        runProgram("unshare",
                   {"-m", "sh", "-c",
                    "mount -t tmpfs -o size=16k tmpfs \"$1\" || exit 99; "
                    "head -c 1048576 /dev/zero >\"$1/fill\" 2>/dev/null; shift; exec \"$@\"",
                    "sh", disk, XOLRC_CLI_EXECUTABLE, "create", "-p", "x", "-o", file},
                   folder.path());
    ASSERT_NE(run.exitCode, 99) << "no tmpfs could be mounted: " << run.err;
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "xolrc-cli: Stream write error: No space left on device\n");
    EXPECT_EQ(run.out, "");
}

// show on a FIFO neither hangs nor reads it; timeout bounds the wait should it hang.
TEST(Process, ShowRefusesAFifoWithoutHanging) {
    const TempDir folder;
    const std::string fifo = utf8Path(folder.path() / "pipe.RUN");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ProcessRun run =
        runProgram("timeout", {"10", XOLRC_CLI_EXECUTABLE, "show", fifo}, folder.path());
    EXPECT_EQ(run.exitCode, kExitFileError) << "124 means it hung";
    EXPECT_EQ(run.err, "xolrc-cli: Cannot open file " + fifo + ": not a regular file\n");
}

// A file that another process holds by any advisory lock kind is neither replaced nor
// read; the message says why.
TEST(Process, FileHeldByAnotherProcessIsLeftAlone) {
    for (const xolrc::test::LockKind kind : xolrc::test::kAllLockKinds) {
        SCOPED_TRACE(xolrc::test::lockKindName(kind));
        const TempDir folder;
        const std::string file = utf8Path(folder.path() / "held.RUN");
        const Bytes precious = filledRunProgram(runTemplate(), "theirs.exe", "/keep");
        writeFileBytes(file, precious);

        const xolrc::test::OtherProcessLock lock(file, kind);
        ASSERT_TRUE(lock.held());
        const ProcessRun create = runTool({"create", "-p", "mine.exe", "-o", file}, folder);
        EXPECT_EQ(create.exitCode, kExitFileError);
        EXPECT_EQ(create.err,
                  "xolrc-cli: Cannot create file " + file + ": held by another program\n");
        EXPECT_EQ(readFileBytes(file), precious);

        const ProcessRun show = runTool({"show", file}, folder);
        EXPECT_EQ(show.exitCode, kExitFileError);
        EXPECT_EQ(show.err, "xolrc-cli: Cannot open file " + file + ": held by another program\n");
    }
}

// Standard input and output as pipes: a run program piped into show, and create -o -
// into a file by the shell, byte for byte what create writes to a file.
TEST(Process, ShowReadsAPipeAndCreateWritesToOne) {
    const TempDir folder;
    const std::string file = utf8Path(folder.path() / "file.RUN");
    const std::string piped = utf8Path(folder.path() / "piped.RUN");
    ASSERT_EQ(runTool({"create", "-p", "notepad.exe", "-c", "é", "-o", file}, folder).exitCode, 0);

    const ProcessRun toPipe = runProgram(
        "sh",
        {"-c", "\"$0\" create -p notepad.exe -c é -o - | cat >\"$1\"", XOLRC_CLI_EXECUTABLE, piped},
        folder.path());
    EXPECT_EQ(toPipe.exitCode, 0) << toPipe.err;
    EXPECT_EQ(readFileBytes(piped), readFileBytes(file));

    const ProcessRun show =
        runProgram("sh", {"-c", "cat \"$1\" | \"$0\" show - \"$1\"", XOLRC_CLI_EXECUTABLE, file},
                   folder.path());
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, "file: -\nprogram: notepad.exe\ncmdline: é\nfile: " + file +
                            "\nprogram: notepad.exe\ncmdline: é\n");
}

// create -o - on a real terminal (a pseudo-terminal that script(1) gives it) is refused.
TEST(Process, CreateToATerminalIsRefused) {
    const TempDir folder;
    const ProcessRun run = runProgram(
        "script", {"-qec", std::string(XOLRC_CLI_EXECUTABLE) + " create -p x -o -", "/dev/null"},
        folder.path());
    EXPECT_EQ(run.exitCode, 64) << run.out << run.err;
    EXPECT_NE(run.out.find("standard output is a terminal"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("VEQ"), std::string::npos) << "no run program on the terminal";
}

// A locale made for a test (localedef, of Debian's package locales) rather than looked for
// among the machine's, and the environment that runs the tool in it.
class MadeLocale {
public:
    MadeLocale(const std::string& language, const std::string& charset) {
        name_ = language + "." + charset;
        const ProcessRun made =
            runProgram("localedef", {"-c", "-i", language, "-f", charset, path() + "/" + name_},
                       locales_.path());
        made_ = made.exitCode == 0;
        problem_ = made.err;
        // glibc's newlocale keeps the search path LOCPATH gives it for the process's life,
        // which the sanitize build's leak check would report as the tool's.
        writeFileBytes(path() + "/lsan.supp", bytesOf("leak:__argz_add_sep\n"));
    }
    bool made() const { return made_; }
    const std::string& problem() const { return problem_; }
    std::string path() const { return utf8Path(locales_.path()); }
    // env's arguments that run the tool in the locale.
    std::vector<std::string> environment() const {
        return {"LSAN_OPTIONS=print_suppressions=0:suppressions=" + path() + "/lsan.supp",
                "LOCPATH=" + path(), "LC_ALL=" + name_, XOLRC_CLI_EXECUTABLE};
    }
    ProcessRun run(std::vector<std::string> arguments, const TempDir& folder) const {
        std::vector<std::string> all = environment();
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runProgram("env", all, folder.path());
    }
    // The same in the folder (relative names are in it), standard input read from the
    // file input when there is one.
    ProcessRun runIn(const TempDir& folder, std::vector<std::string> arguments,
                     const std::string& input = {}) const {
        std::vector<std::string> all = {
            "-c", "cd \"$1\" || exit 99; f=$2; shift 2; exec env \"$@\" <\"${f:-/dev/null}\"", "sh",
            utf8Path(folder.path()), input};
        const std::vector<std::string> tool = environment();
        all.insert(all.end(), tool.begin(), tool.end());
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runProgram("sh", all, folder.path());
    }

private:
    TempDir locales_;
    std::string name_;
    bool made_ = false;
    std::string problem_;
};

// In a BIG5 locale, a name whose character iconv gives back as another (A2CC comes back as
// A451) names its own file: create writes it and leaves the other alone, show reads it.
TEST(Process, Big5NamesReachTheSystemAsTyped) {
    const MadeLocale big5("zh_TW", "BIG5");
    ASSERT_TRUE(big5.made()) << "localedef could not make zh_TW.BIG5: " << big5.problem();
    const TempDir folder;
    const std::string base = utf8Path(folder.path()) + "/";
    const Bytes theirs = filledRunProgram(runTemplate(), "theirs.exe", "");
    writeFileBytes(base + "\xA4\x51.RUN", theirs);

    const ProcessRun create =
        big5.run({"create", "-p", "mine.exe", "-o", base + "\xA2\xCC.RUN"}, folder);
    ASSERT_EQ(create.exitCode, 0) << create.err;
    EXPECT_EQ(readFileBytes(base + "\xA2\xCC.RUN"),
              filledRunProgram(runTemplate(), "mine.exe", ""));
    EXPECT_EQ(readFileBytes(base + "\xA4\x51.RUN"), theirs);
    const ProcessRun show = big5.run({"show", base + "\xA2\xCC.RUN"}, folder);
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, "program: mine.exe\ncmdline: \n");
    // The text is refused rather than stored as the other character.
    const ProcessRun text = big5.run({"create", "-c", "\xA2\xCC", "-o", base + "t.RUN"}, folder);
    EXPECT_EQ(text.exitCode, 64);
    EXPECT_NE(text.err.find("the bytes A2 CC at offset 0"), std::string::npos) << text.err;
}

// A manifest's OUTPUT is the bytes written, in a file (whose texts are UTF-8) and on
// standard input (whose texts are the locale's) alike: it names its own file, never the one
// a round trip through UTF-8 would give, and a name that is no text of the locale is still
// a name. Only the texts are read in a character set.
struct ManifestNameCase {
    const char* name;
    const char* language;
    const char* charset;
    bool onStandardInput;
    std::string line;    // the manifest, one line; its OUTPUT is relative to the test's folder
    std::string output;  // the file it writes
    std::string other;   // a file the round trip would reach, left alone; empty: none
    std::string program = "p";              // as stored
    std::string manifest = "manifest.tsv";  // the manifest file's name
};

class ManifestNameInLocale : public ::testing::TestWithParam<ManifestNameCase> {};

TEST_P(ManifestNameInLocale, IsTheFileItsBytesName) {
    const ManifestNameCase& c = GetParam();
    const MadeLocale locale(c.language, c.charset);
    ASSERT_TRUE(locale.made()) << "localedef could not make " << c.language << "." << c.charset
                               << ": " << locale.problem();
    const TempDir folder;
    const std::string base = utf8Path(folder.path()) + "/";
    const Bytes theirs = filledRunProgram(runTemplate(), "theirs.exe", "");
    if (!c.other.empty()) {
        writeFileBytes(base + c.other, theirs);
    }
    const std::string manifest = base + c.manifest;
    writeFileBytes(manifest, bytesOf(c.line));

    const ProcessRun run =
        locale.runIn(folder, {"create", "--batch", c.onStandardInput ? "-" : manifest},
                     c.onStandardInput ? manifest : std::string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "1 run program written\n");
    EXPECT_EQ(readFileBytes(base + c.output), filledRunProgram(runTemplate(), c.program, ""));
    if (!c.other.empty()) {
        EXPECT_EQ(readFileBytes(base + c.other), theirs) << "the other file is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestNameInLocale,
    ::testing::Values(
        // BIG5 gives A2CC back as A451.
        ManifestNameCase{"Big5File", "zh_TW", "BIG5", false, "\xA2\xCC.RUN\tp\t\n", "\xA2\xCC.RUN",
                         "\xA4\x51.RUN"},
        // The manifest's own name is a name too.
        ManifestNameCase{"Big5ManifestName", "zh_TW", "BIG5", false, "\xA2\xCC.RUN\tp\t\n",
                         "\xA2\xCC.RUN", "\xA4\x51.RUN", "p", "\xA2\xCC.tsv"},
        ManifestNameCase{"Big5StandardInput", "zh_TW", "BIG5", true, "\xA2\xCC.RUN\tp\t\n",
                         "\xA2\xCC.RUN", "\xA4\x51.RUN"},
        // The texts on standard input are still BIG5: A258 is the degree sign.
        ManifestNameCase{"Big5TextBesideTheName", "zh_TW", "BIG5", true,
                         "\xA2\xCC.RUN\t\xA2\x58\t\n", "\xA2\xCC.RUN", "\xA4\x51.RUN", "\xB0"},
        // TCVN's letter and combining accent come back as the precomposed letter.
        ManifestNameCase{"TcvnFile", "vi_VN", "TCVN5712-1", false, "e\xB3.RUN\tp\t\n", "e\xB3.RUN",
                         "\xD0.RUN"},
        ManifestNameCase{"TcvnStandardInput", "vi_VN", "TCVN5712-1", true, "e\xB3.RUN\te\xB3\t\n",
                         "e\xB3.RUN", "\xD0.RUN", "\xE9"},
        // FF is no byte of BIG5, and 80 alone no character: still the file's name.
        ManifestNameCase{"NoTextOfTheLocale", "zh_TW", "BIG5", true, "\xFF\x80.RUN\tp\t\n",
                         "\xFF\x80.RUN", ""},
        // A UTF-8 manifest's name is its bytes too, in a locale that reads them otherwise.
        ManifestNameCase{"Utf8NameInBig5", "zh_TW", "BIG5", false, "caf\xC3\xA9.RUN\tp\t\n",
                         "caf\xC3\xA9.RUN", ""},
        // EF BB BF opens a line of BIG5 characters here, not a UTF-8 byte order mark.
        ManifestNameCase{"Big5ByteOrderMarkBytes", "zh_TW", "BIG5", true,
                         "\xEF\xBB\xBF\xA4\x40.RUN\tp\t\n", "\xEF\xBB\xBF\xA4\x40.RUN",
                         "\xA4\x40.RUN"}),
    RowName());

// The messages of a batch name an OUTPUT by its bytes, printed by the one rule for names:
// an exact character of the locale as it is, every other byte as \xHH.
struct ManifestMessageCase {
    const char* name;
    bool onStandardInput;
    std::string manifest;  // in zh_TW.BIG5; names relative to the test's folder
    int exitCode;
    std::string err;  // how standard error starts
    std::string out;
};

class ManifestMessageInBig5 : public ::testing::TestWithParam<ManifestMessageCase> {};

TEST_P(ManifestMessageInBig5, NamesTheOutputsBytes) {
    const ManifestMessageCase& c = GetParam();
    const MadeLocale big5("zh_TW", "BIG5");
    ASSERT_TRUE(big5.made()) << "localedef could not make zh_TW.BIG5: " << big5.problem();
    const TempDir folder;
    const std::string manifest = utf8Path(folder.path()) + "/manifest.tsv";
    writeFileBytes(manifest, bytesOf(c.manifest));
    const ProcessRun run =
        big5.runIn(folder, {"create", "--batch", c.onStandardInput ? "-" : manifest},
                   c.onStandardInput ? manifest : std::string());
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_EQ(run.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestMessageInBig5,
    ::testing::Values(
        ManifestMessageCase{"FileError", false, "missing/\xA2\xCC.RUN\tp\t\n", 2,
                            "xolrc-cli: line 1: Cannot create file missing/\\xA2\\xCC.RUN: No "
                            "such file or directory\n",
                            "0 run programs written, 1 not\n"},
        ManifestMessageCase{"SecondLineForOneFile", true,
                            "\xA2\xCC.RUN\tp\t\n\xA4\x40\xA2\xCC.RUN\tp\t\n\xA2\xCC.RUN\tq\t\n", 64,
                            "xolrc-cli: line 3: OUTPUT \\xA2\\xCC.RUN is also the output of line "
                            "1\nxolrc-cli: 1 line refused; no run program written\n",
                            ""},
        // A440 is an exact character of BIG5: printed as its bytes.
        ManifestMessageCase{"Folder", true, "\xA4\x40\xA2\xCC/\tp\t\n", 64,
                            "xolrc-cli: line 1: OUTPUT \xA4\x40\\xA2\\xCC/ names a folder\n", ""},
        ManifestMessageCase{"TextRefusedByItsBytes", true, "a.RUN\t\xA2\xCC\t\n", 64,
                            "xolrc-cli: line 1: PROGRAM: the bytes A2 CC at offset 0 are no "
                            "character of BIG5 that converts exactly",
                            ""}),
    RowName());

// The C locale takes arguments as UTF-8 texts, and its names as the bytes they are: a
// UTF-8 name and a Latin-1 one each reach the system unchanged; a name that is no UTF-8
// is printed escaped.
TEST(Process, CLocaleTakesNonAsciiArgumentsAsTheyAre) {
    const TempDir folder;
    const std::string base = utf8Path(folder.path()) + "/";
    for (const std::string& name : {std::string("caf\xC3\xA9.RUN"), std::string("caf\xE9.RUN")}) {
        SCOPED_TRACE(name);
        const ProcessRun create = runProgram(
            "env",
            {"LC_ALL=C", XOLRC_CLI_EXECUTABLE, "create", "-p", "caf\xC3\xA9", "-o", base + name},
            folder.path());
        ASSERT_EQ(create.exitCode, 0) << create.err;
        EXPECT_EQ(readFileBytes(base + name), filledRunProgram(runTemplate(), "caf\xE9", ""));
    }
    const ProcessRun show = runProgram(
        "env",
        {"LC_ALL=C", XOLRC_CLI_EXECUTABLE, "show", base + "caf\xE9.RUN", base + "caf\xC3\xA9.RUN"},
        folder.path());
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, "file: " + base + "caf\\xE9.RUN\nprogram: caf\xC3\xA9\ncmdline: \nfile: " +
                            base + "caf\xC3\xA9.RUN\nprogram: caf\xC3\xA9\ncmdline: \n");
    // A Latin-1 byte is no UTF-8 text: refused, not stored as something else.
    const ProcessRun text = runProgram(
        "env", {"LC_ALL=C", XOLRC_CLI_EXECUTABLE, "create", "-p", "caf\xE9", "-o", base + "t.RUN"},
        folder.path());
    EXPECT_EQ(text.exitCode, 64);
    EXPECT_FALSE(std::filesystem::exists(base + "t.RUN"));
}

// A locale whose character set iconv cannot convert is named, not taken for UTF-8.
TEST(Process, ACharacterSetIconvLacksIsAnErrorNamingTheLocale) {
    const MadeLocale nextstep("en_US", "NEXTSTEP");
    ASSERT_TRUE(nextstep.made()) << "localedef could not make en_US.NEXTSTEP: "
                                 << nextstep.problem();
    const TempDir folder;
    const ProcessRun run =
        nextstep.run({"create", "-o", utf8Path(folder.path() / "x.RUN")}, folder);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err,
              "xolrc-cli: the locale en_US.NEXTSTEP has the character set NEXTSTEP, which iconv "
              "cannot convert; use a UTF-8 locale\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.RUN"));
}

// In a Latin-1 locale "café" typed there is stored as 63 61 66 E9, show prints it back in
// Latin-1, a name in Latin-1 is the file's name on disk, and a character Latin-1 lacks is
// printed escaped. A manifest file's texts stay UTF-8, those on standard input are the
// locale's; its names are bytes.
TEST(Process, Latin1LocaleTakesAndPrintsLatin1) {
    const TempDir folder;
    // The locale is made here (localedef, of Debian's package locales) rather than looked
    // for among the machine's.
    const TempDir locales;
    const std::string localePath = utf8Path(locales.path());
    const ProcessRun made = runProgram(
        "localedef", {"-i", "fr_FR", "-f", "ISO-8859-1", localePath + "/fr_FR.ISO-8859-1"},
        folder.path());
    ASSERT_EQ(made.exitCode, 0) << "localedef could not make fr_FR.ISO-8859-1: " << made.err;
    // glibc's newlocale keeps the search path LOCPATH gives it for the process's life, which
    // the sanitize build's leak check would report as the tool's.
    const std::string suppressions = localePath + "/lsan.supp";
    writeFileBytes(suppressions, Bytes{'l', 'e', 'a', 'k', ':', '_', '_', 'a', 'r', 'g',
                                       'z', '_', 'a', 'd', 'd', '_', 's', 'e', 'p', '\n'});
    const std::string leakOptions =
        "LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions;
    const auto inLatin1 = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {leakOptions, "LOCPATH=" + localePath,
                                             "LC_ALL=fr_FR.ISO-8859-1", XOLRC_CLI_EXECUTABLE});
        return runProgram("env", arguments, folder.path());
    };
    const std::string latin1Name = utf8Path(folder.path()) + "/caf\xE9.RUN";
    const ProcessRun create =
        inLatin1({"create", "-p", "caf\xE9", "-c", "\xA4 5", "-o", latin1Name});
    ASSERT_EQ(create.exitCode, 0) << create.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "caf\xC3\xA9.RUN"))
        << "the name is not taken as UTF-8";
    const Bytes stored = filledRunProgram(runTemplate(), "caf\xE9", "\xA4 5");
    const std::string raw(latin1Name);
    std::ifstream file(raw, std::ios::binary);
    const Bytes onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, stored);

    const ProcessRun show = inLatin1({"show", latin1Name});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, "program: caf\xE9\ncmdline: \xA4 5\n");

    // The euro sign (stored as 80 in code page 1252) is no Latin-1 character: escaped.
    const std::string euro = utf8Path(folder.path() / "euro.RUN");
    writeFileBytes(euro, filledRunProgram(runTemplate(), "\x80", ""));
    EXPECT_EQ(inLatin1({"show", euro}).out, "program: \\x80\ncmdline: \n");

    // Messages name the file in Latin-1.
    const ProcessRun missing = inLatin1({"show", utf8Path(folder.path()) + "/no\xEBl.RUN"});
    EXPECT_EQ(missing.err, "xolrc-cli: Cannot open file " + utf8Path(folder.path()) +
                               "/no\xEBl.RUN: No such file or directory\n");

    // A manifest file's texts are UTF-8: "é" there is one character; its output name is
    // the bytes written, as a name on the command line is.
    const std::string manifest = utf8Path(folder.path() / "manifest.tsv");
    const std::string line = utf8Path(folder.path()) + "/\xC3\xA9.RUN\t\xC3\xA9\t\n";
    writeFileBytes(manifest, Bytes(line.begin(), line.end()));
    const ProcessRun batch = inLatin1({"create", "--batch", manifest});
    EXPECT_EQ(batch.exitCode, 0) << batch.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "\xE9.RUN"));
    std::ifstream batchFile(utf8Path(folder.path()) + "/\xC3\xA9.RUN", std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(batchFile)),
                        std::istreambuf_iterator<char>());
    EXPECT_EQ(written, filledRunProgram(runTemplate(), "\xE9", ""));

    // Lines piped in on standard input are the locale's, as typed.
    const ProcessRun piped =
        runProgram("sh",
                   {"-c",
                    "printf '%s/\\351\\351.RUN\\tcaf\\351\\t\\n' \"$1\" | env "
                    "\"$3\" LOCPATH=\"$2\" LC_ALL=fr_FR.ISO-8859-1 \"$0\" create "
                    "--batch -",
                    XOLRC_CLI_EXECUTABLE, utf8Path(folder.path()), localePath, leakOptions},
                   folder.path());
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    std::ifstream pipedFile(utf8Path(folder.path()) + "/\xE9\xE9.RUN", std::ios::binary);
    const Bytes fromPipe((std::istreambuf_iterator<char>(pipedFile)),
                         std::istreambuf_iterator<char>());
    EXPECT_EQ(fromPipe, filledRunProgram(runTemplate(), "caf\xE9", ""));
}

}  // namespace
}  // namespace xolrc::cli::test

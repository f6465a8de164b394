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
#include "program_run.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "run_template_layout.h"
#include "temp_dir.h"

namespace xolrc::cli::test {
namespace {

// The shared test support.
using namespace xolrc::test;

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
// by SIGXFSZ: it says "Stream write error" with the system's reason, and exits 2.
TEST(Process, FileSizeLimitIsAStreamWriteErrorWithItsReason) {
    const TempDir folder;
    const std::string file = utf8Path(folder.path() / "limited.RUN");
    const ProcessRun run = runToolAfter("ulimit -f 2", {"create", "-p", "x", "-o", file}, folder);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "xolrc-cli: Stream write error: File too large\n");
    EXPECT_EQ(run.out, "");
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
// printed escaped. A manifest file stays UTF-8; lines on standard input are the locale's.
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

    // The manifest is UTF-8: "é" there is one character, its output name goes to the disk
    // in Latin-1.
    const std::string manifest = utf8Path(folder.path() / "manifest.tsv");
    const std::string line = utf8Path(folder.path()) + "/\xC3\xA9.RUN\t\xC3\xA9\t\n";
    writeFileBytes(manifest, Bytes(line.begin(), line.end()));
    const ProcessRun batch = inLatin1({"create", "--batch", manifest});
    EXPECT_EQ(batch.exitCode, 0) << batch.err;
    std::ifstream batchFile(utf8Path(folder.path()) + "/\xE9.RUN", std::ios::binary);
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

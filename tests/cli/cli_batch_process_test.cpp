// create --batch among hostile neighbours, with real second processes: a standard input that
// is closed or cannot be read, a file size limit, a full /tmp, one file reached through a
// bind mount, and a process reading /proc/PID/fd all the while.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "argument_vector.h"
#include "child_process.h"
#include "cli_app.h"
#include "file_bytes.h"
#include "missing_prerequisite.h"
#include "program_run.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "temp_dir.h"

namespace xolrc::cli::test {
namespace {

using xolrc::test::Bytes;
using xolrc::test::filledRunProgram;
using xolrc::test::ProcessRun;
using xolrc::test::readFileBytes;
using xolrc::test::runProgram;
using xolrc::test::TempDir;
using xolrc::test::utf8Path;

void writeText(const std::filesystem::path& path, const std::string& text) {
    xolrc::test::writeFileBytes(path, Bytes(text.begin(), text.end()));
}

// The shell's words for going into the folder (its names hold no quote).
std::string intoFolder(const TempDir& folder) {
    return "cd '" + utf8Path(folder.path()) + "' && ";
}

// The arguments for sh to go into the folder, run the setup, then the tool with the arguments.
std::vector<std::string> shellRunningToolAfter(const std::string& setup,
                                               const std::vector<std::string>& arguments,
                                               const TempDir& folder) {
    std::vector<std::string> shellArguments = {
        "-c", intoFolder(folder) + setup + " && exec \"$0\" \"$@\"", XOLRC_CLI_EXECUTABLE};
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    return shellArguments;
}

ProcessRun runToolAfter(const std::string& setup, const std::vector<std::string>& arguments,
                        const TempDir& folder) {
    return runProgram("sh", shellRunningToolAfter(setup, arguments, folder), folder.path());
}

// The same in a mount namespace of its own, which ends with the tool: the setup may mount.
ProcessRun runToolWithOwnMountsAfter(const std::string& setup,
                                     const std::vector<std::string>& arguments,
                                     const TempDir& folder) {
    std::vector<std::string> unshareArguments = {"-m", "sh"};
    const std::vector<std::string> shellArguments = shellRunningToolAfter(setup, arguments, folder);
    unshareArguments.insert(unshareArguments.end(), shellArguments.begin(), shellArguments.end());
    return runProgram("unshare", unshareArguments, folder.path());
}

// Lines of relative names "run/N.RUN", in the folder the tool runs in.
std::string relativeManifest(int lines) {
    std::string manifest;
    for (int i = 0; i < lines; ++i) {
        manifest += "run/" + std::to_string(i) + ".RUN\tp" + std::to_string(i) + "\tc\n";
    }
    return manifest;
}

std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST(BatchProcess, StandardInputThatCannotBeReadIsAnErrorWithItsReason) {
    const struct {
        const char* name;
        const char* setup;
        const char* reason;
    } cases[] = {
        {"closed", "exec <&-", "Bad file descriptor"},
        {"a folder", "exec <.", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        const ProcessRun run = runToolAfter(c.setup, {"create", "--batch", "-"}, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err,
                  std::string("xolrc-cli: Cannot read standard input: ") + c.reason + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(filesIn(folder.path()), 2u) << "the tool's stdout and stderr alone";
    }
}

// Standard input from a file: that file is never an output, by whatever name.
TEST(BatchProcess, TheFileStandardInputComesFromIsNoOutput) {
    const TempDir folder;
    const std::string manifest = "first.RUN\tp\t\n./manifest.tsv\tp\t\n";
    writeText(folder.path() / "manifest.tsv", manifest);
    const ProcessRun run = runToolAfter("exec <manifest.tsv", {"create", "--batch", "-"}, folder);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.err.rfind("xolrc-cli: line 2: OUTPUT ./manifest.tsv is the manifest itself\n", 0),
              0u)
        << run.err;
    EXPECT_EQ(readFileBytes(folder.path() / "manifest.tsv"),
              Bytes(manifest.begin(), manifest.end()));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "first.RUN"));
}

// A file size limit (setrlimit in a child of the test's) far below the manifest's size costs
// nothing while the run programs fit in it; below a run program every line is a file error
// with the system's reason, never the end of the process. The manifest comes on standard
// input from a file, which the tool once copied to a temporary file first; the messages go
// to memory, out of the limit's reach.
TEST(BatchProcess, FileSizeLimitIsAFileErrorOfEachLineAndNoSignal) {
    constexpr int kLines = 300;
    const struct {
        rlim_t limit;
        std::string result;
    } cases[] = {
        {4096, "exit 0|300 run programs written\n|300 files|"},
        {1024,
         "exit 2|0 run programs written, 300 not\n|300 files|"
         "xolrc-cli: line 1: Stream write error: File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const TempDir folder;
        const std::string manifest = utf8Path(folder.path() / "manifest.tsv");
        std::string lines;
        for (int i = 0; i < kLines; ++i) {
            lines += utf8Path(folder.path() / (std::to_string(i) + ".RUN")) + "\tp\tc\n";
        }
        ASSERT_GT(lines.size(), 4096u);
        writeText(manifest, lines);
        const std::string result = xolrc::test::runInChildProcess([&] {
            const int input = ::open(manifest.c_str(), O_RDONLY);
            if (input < 0 || ::dup2(input, STDIN_FILENO) < 0) {
                return std::string("no standard input");
            }
            const rlimit limit{c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const xolrc::test::ArgumentVector argv("xolrc-cli", {"create", "--batch", "-"});
            std::ostringstream out;
            std::ostringstream err;
            CliEnvironment environment;
            environment.in = &std::cin;
            const int exitCode = runCli(argv.count(), argv.values(), out, err, runTemplate(),
                                        platformFileSystem(), environment);
            return "exit " + std::to_string(exitCode) + "|" + out.str() + "|" +
                   std::to_string(filesIn(folder.path()) - 1) + " files|" +
                   err.str().substr(0, err.str().find('\n'));
        });
        EXPECT_EQ(result, c.result);
    }
}

// TMPDIR full (a 16 KiB tmpfs, filled, mounted in a mount namespace of the test's own, needs
// root): a batch from standard input needs no room there. The tmpfs goes on a folder of the
// test's, never over /tmp, where it would hide a build tree that lies there.
TEST(BatchProcess, FullTemporaryFolderCostsABatchNothing) {
    if (::geteuid() != 0) {
        XOLRC_MISSING_PREREQUISITE("root, for a tmpfs mounted in a mount namespace");
    }
    constexpr int kLines = 200;
    const TempDir folder;
    std::filesystem::create_directory(folder.path() / "run");
    writeText(folder.path() / "manifest.tsv", relativeManifest(kLines));
    std::filesystem::create_directory(folder.path() / "full");
    const ProcessRun run = runToolWithOwnMountsAfter(
        "exec <manifest.tsv && mount -t tmpfs -o size=16k tmpfs full || exit 99; "
        "head -c 1048576 /dev/zero >full/fill 2>/dev/null; export TMPDIR=$PWD/full",
        {"create", "--batch", "-"}, folder);
    if (run.exitCode == 99) {
        XOLRC_MISSING_PREREQUISITE("a tmpfs mounted in a mount namespace (root): " + run.err);
    }
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 300);
    EXPECT_EQ(run.out, std::to_string(kLines) + " run programs written\n");
    EXPECT_EQ(filesIn(folder.path() / "run"), static_cast<std::size_t>(kLines));
}

// One folder reached through a bind mount is one folder: a new file and an existing one
// named through both are one output each.
TEST(BatchProcess, OneFileThroughABindMountIsOneOutput) {
    if (::geteuid() != 0) {
        XOLRC_MISSING_PREREQUISITE("root, for a bind mount in a mount namespace");
    }
    const TempDir folder;
    std::filesystem::create_directories(folder.path() / "a");
    std::filesystem::create_directories(folder.path() / "b");
    writeText(folder.path() / "a" / "old.RUN", "older");
    writeText(folder.path() / "manifest.tsv",
              "a/new.RUN\tp\t\nb/new.RUN\tp\t\na/old.RUN\tp\t\nb/old.RUN\tp\t\n");
    const ProcessRun run = runToolWithOwnMountsAfter("mount --bind a b || exit 99",
                                                     {"create", "--batch", "manifest.tsv"}, folder);
    if (run.exitCode == 99) {
        XOLRC_MISSING_PREREQUISITE("a bind mount in a mount namespace (root): " + run.err);
    }
    EXPECT_EQ(run.exitCode, 64) << run.err;
    EXPECT_EQ(run.err,
              "xolrc-cli: line 2: OUTPUT b/new.RUN is also the output of line 1\n"
              "xolrc-cli: line 4: OUTPUT b/old.RUN is also the output of line 3\n"
              "xolrc-cli: 2 lines refused; no run program written\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a" / "new.RUN"));
    EXPECT_EQ(readFileBytes(folder.path() / "a" / "old.RUN"), (Bytes{'o', 'l', 'd', 'e', 'r'}));
}

// A FAT file system (a vfat image, mounted in a mount namespace of the test's own, needs
// root) finds a name in any ASCII letter case, so two new names that differ only so are one
// file, as are a new name and an existing file in another case; names that differ otherwise
// are two files, and on the test's own folder (case-sensitive) A.RUN and a.RUN are two.
// Runs where the kernel has vfat (any stock Debian kernel); a kernel built without it skips.
TEST(BatchProcess, NamesInAnotherLetterCaseOnFatAreOneOutput) {
    if (::geteuid() != 0) {
        XOLRC_MISSING_PREREQUISITE("root, for a vfat image mounted in a mount namespace");
    }
    if (::access("/usr/sbin/mkfs.vfat", X_OK) != 0 && ::access("/sbin/mkfs.vfat", X_OK) != 0) {
        XOLRC_MISSING_PREREQUISITE("mkfs.vfat (Debian package dosfstools)");
    }
    const struct {
        const char* name;
        const char* manifest;
        int exitCode;
        const char* err;
        const char* out;
    } rows[] = {
        {"two new names", "fat/A.RUN\tp\t\nfat/b.RUN\tp\t\nfat/a.run\tq\t\n", 64,
         "xolrc-cli: line 3: OUTPUT fat/a.run is also the output of line 1\n"
         "xolrc-cli: 1 line refused; no run program written\n",
         ""},
        {"an existing file", "fat/OLD.RUN\tp\t\nfat/old.run\tq\t\n", 64,
         "xolrc-cli: line 2: OUTPUT fat/old.run is also the output of line 1\n"
         "xolrc-cli: 1 line refused; no run program written\n",
         ""},
        {"names that differ otherwise", "fat/A1.RUN\tp\t\nfat/a2.RUN\tq\t\n", 0, "",
         "2 run programs written\n"},
        {"a case-sensitive folder", "A.RUN\tp\t\na.RUN\tq\t\n", 0, "", "2 run programs written\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TempDir folder;
        std::filesystem::create_directory(folder.path() / "fat");
        writeText(folder.path() / "manifest.tsv", row.manifest);
        const ProcessRun run = runToolWithOwnMountsAfter(
            "truncate -s 2M fat.img && PATH=$PATH:/usr/sbin:/sbin mkfs.vfat fat.img "
            ">/dev/null || exit 99; mount -o loop fat.img fat 2>mount.err || "
            "{ grep -q 'unknown filesystem type' mount.err && exit 98; cat mount.err >&2; "
            "exit 99; }; printf old >fat/OLD.RUN",
            {"create", "--batch", "manifest.tsv"}, folder);
        if (run.exitCode == 98) {
            GTEST_SKIP() << "this kernel has no vfat";
        }
        if (run.exitCode == 99) {
            XOLRC_MISSING_PREREQUISITE("a vfat image mounted in a mount namespace (root): " +
                                       run.err);
        }
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(run.out, row.out);
    }
}

// Another process that reads this one's /proc/PID/fd as fast as it can (as lsof and process
// monitors do) holds each open file for a moment; the batch must never take that moment
// for another program's lock on its own file.
class ProcFdReader {
public:
    ProcFdReader() {
        const pid_t watched = ::getpid();
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            const std::string folder = "/proc/" + std::to_string(watched) + "/fd";
            char target[4096];
            for (bool first = true;; first = false) {
                DIR* const entries = ::opendir(folder.c_str());
                if (entries == nullptr) {
                    ::_exit(1);
                }
                while (const dirent* entry = ::readdir(entries)) {
                    // readlink takes a reference to the open file behind the descriptor.
                    [[maybe_unused]] const ssize_t length =
                        ::readlinkat(::dirfd(entries), entry->d_name, target, sizeof target);
                }
                ::closedir(entries);
                if (first) {
                    [[maybe_unused]] const ssize_t sent = ::write(ready[1], "r", 1);
                    ::close(ready[1]);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        reading_ = child_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~ProcFdReader() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    ProcFdReader(const ProcFdReader&) = delete;
    ProcFdReader& operator=(const ProcFdReader&) = delete;

    // Whether it went round at least once, and still goes.
    bool reading() const { return reading_ && ::waitpid(child_, nullptr, WNOHANG) == 0; }

private:
    pid_t child_ = -1;
    bool reading_ = false;
};

TEST(BatchProcess, ProcessReadingProcFdNeverMakesTheToolRefuseItsOwnFile) {
    constexpr int kLines = 10000;
    const TempDir folder;
    std::string manifest;
    for (int i = 0; i < kLines; ++i) {
        manifest += utf8Path(folder.path() / (std::to_string(i) + ".RUN")) + "\tp\tc\n";
    }
    writeText(folder.path() / "manifest.tsv", manifest);
    const xolrc::test::ArgumentVector argv(
        "xolrc-cli", {"create", "--batch", utf8Path(folder.path() / "manifest.tsv")});
    std::ostringstream out;
    std::ostringstream err;
    const ProcFdReader reader;
    ASSERT_TRUE(reader.reading());
    const int exitCode = runCli(argv.count(), argv.values(), out, err);
    EXPECT_TRUE(reader.reading()) << "the reader went on all the while";
    EXPECT_EQ(exitCode, 0) << err.str().substr(0, 500);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), std::to_string(kLines) + " run programs written\n");
    EXPECT_EQ(readFileBytes(folder.path() / "9999.RUN"), filledRunProgram(runTemplate(), "p", "c"));
}

}  // namespace
}  // namespace xolrc::cli::test

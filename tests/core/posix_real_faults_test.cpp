// Real faults on a POSIX system: a FIFO, a device, a file locked by another process with
// each kind of advisory lock (before the first step and between the two), another file
// swapped in between the steps, another program acting between an open and its lock, a file
// size limit, and the locks held while a not-found message is up.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "missing_prerequisite.h"
#include "pausing_system_calls.h"
#include "run_generator.h"
#include "run_template.h"
#include "run_template_layout.h"
#include "temp_dir.h"

namespace xolrc {
namespace {

using test::Bytes;

const test::Bytes kTemplate(runTemplate().begin(), runTemplate().end());

// The FileError text of one run, or "done"/"not found" when it ended normally.
std::string runAndReport(const std::string& name, FileSystem& fileSystem = platformFileSystem(),
                         std::span<const std::uint8_t> runTemplateBytes = runTemplate()) {
    try {
        const Outcome outcome = createRunProgram(
            name, "PROG.EXE", "/x", runTemplateBytes, [](const std::string&) {}, fileSystem);
        return outcome == Outcome::done ? "done" : "not found";
    } catch (const FileError& error) {
        return error.what();
    }
}

// Under a file size limit of `limit` bytes, one run and then, without the limit, another.
std::string writeUnderFileSizeLimit(const std::string& name, const std::filesystem::path& path,
                                    rlim_t limit) {
    rlimit original{};
    ::getrlimit(RLIMIT_FSIZE, &original);
    if (original.rlim_max != RLIM_INFINITY && original.rlim_max < 3773) {
        return "hard file size limit too small for the test";
    }
    rlimit small = original;
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);

    const int descriptorsBefore = test::openDescriptorCount();
    const std::string first = runAndReport(name);
    const int descriptorsAfter = test::openDescriptorCount();
    const auto sizeAfterFirst = std::filesystem::file_size(path);

    ::setrlimit(RLIMIT_FSIZE, &original);
    const std::string second = runAndReport(name);
    return first + " | size " + std::to_string(sizeAfterFirst) + " | descriptors " +
           (descriptorsAfter == descriptorsBefore ? "all closed" : "left open") + " | " + second;
}

TEST(PosixRealFaults, FifoIsRefusedWithoutHanging) {
    const test::TempDir dir;
    const std::string name = test::utf8Path(dir.file("pipe.RUN"));
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);

    // In a child with an alarm, so a blocking open would fail the test, not hang it.
    EXPECT_EQ(test::runInChildProcess([&] { return runAndReport(name); }, 10),
              "Cannot create file " + name);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe.RUN")));
}

TEST(PosixRealFaults, DeviceIsRefused) {
    EXPECT_EQ(test::runInChildProcess([] { return runAndReport("/dev/null"); }, 10),
              "Cannot create file /dev/null");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(PosixRealFaults, FileLockedByAnotherProcessIsNeitherCreatedNorEmptied) {
    for (const test::LockKind kind : test::kAllLockKinds) {
        SCOPED_TRACE(test::lockKindName(kind));
        const test::TempDir dir;
        const auto path = dir.file("held.RUN");
        const std::string name = test::utf8Path(path);
        const Bytes precious = test::bytesOf("another program's data");
        test::writeFileBytes(path, precious);

        {
            const test::OtherProcessLock lock(name, kind);
            ASSERT_TRUE(lock.held());
            EXPECT_EQ(runAndReport(name), "Cannot create file " + name);
            EXPECT_EQ(test::readFileBytes(path), precious);
            const OpenedFile reading = platformFileSystem().openForReading(name);
            EXPECT_EQ(reading.file, nullptr) << "a file held for writing is not read";
            EXPECT_EQ(reading.problem, "held by another program");
        }
        EXPECT_EQ(runAndReport(name), "done") << "once the other process lets go";
    }
}

// Runs an action on the path right after the template has been written and closed,
// before the generator opens the file again.
class BetweenStepsFileSystem final : public FileSystem {
public:
    explicit BetweenStepsFileSystem(std::function<void(const std::string&)> action)
        : action_(std::move(action)) {}

    OpenedFile createOrReplace(const std::string& path) override {
        OpenedFile inner = platformFileSystem().createOrReplace(path);
        if (!inner.file) {
            return inner;
        }
        return {std::make_unique<ActOnClose>(std::move(inner.file), path, action_), {}};
    }
    OpenedFile openExisting(const std::string& path) override {
        return platformFileSystem().openExisting(path);
    }
    OpenedFile openForReading(const std::string& path) override {
        return platformFileSystem().openForReading(path);
    }

private:
    class ActOnClose final : public File {
    public:
        ActOnClose(std::unique_ptr<File> inner, std::string path,
                   const std::function<void(const std::string&)>& action)
            : inner_(std::move(inner)), path_(std::move(path)), action_(action) {}
        std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override {
            return inner_->read(buffer);
        }
        bool seek(std::uint64_t position) override { return inner_->seek(position); }
        std::optional<std::uint64_t> length() override { return inner_->length(); }
        std::size_t write(std::span<const std::uint8_t> bytes) override {
            return inner_->write(bytes);
        }
        FileIdentity identity() const override { return inner_->identity(); }
        bool close() override {
            const bool closed = inner_->close();
            if (!acted_) {
                acted_ = true;
                action_(path_);
            }
            return closed;
        }

    private:
        std::unique_ptr<File> inner_;
        std::string path_;
        const std::function<void(const std::string&)>& action_;
        bool acted_ = false;
    };

    std::function<void(const std::string&)> action_;
};

TEST(PosixRealFaults, FileTakenAwayBetweenTheStepsCannotBeOpened) {
    struct Case {
        std::string name;
        std::function<void(const std::string&)> interfere;
        bool templateStays;
    };
    std::optional<test::OtherProcessLock> lock;
    std::vector<Case> cases;
    for (const test::LockKind kind : test::kAllLockKinds) {
        cases.push_back({std::string("locked by another process with ") + test::lockKindName(kind),
                         [&lock, kind](const std::string& path) { lock.emplace(path, kind); },
                         true});
    }
    cases.insert(
        cases.end(),
        {
            {"replaced by a FIFO",
             [](const std::string& path) {
                 std::filesystem::remove(path);
                 ::mkfifo(path.c_str(), 0600);
             },
             false},
            {"replaced by a folder",
             [](const std::string& path) {
                 std::filesystem::remove(path);
                 std::filesystem::create_directory(path);
             },
             false},
            {"removed", [](const std::string& path) { std::filesystem::remove(path); }, false},
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir dir;
        const auto path = dir.file("taken.RUN");
        const std::string name = test::utf8Path(path);
        BetweenStepsFileSystem fileSystem(c.interfere);

        // In a child with an alarm, as a FIFO must not hang the open.
        const std::string report = test::runInChildProcess(
            [&] {
                const std::string result = runAndReport(name, fileSystem);
                if (!lock) {
                    return result;
                }
                // Checked while the other process still holds the file: it got its
                // lock, and the template written in the first step is untouched.
                const bool held = lock->held();
                std::error_code noSize;  // nothing here may throw past lock.reset()
                const bool untouched = std::filesystem::file_size(path, noSize) == kTemplate.size();
                lock.reset();  // lets the locker go before this child ends
                return held && untouched ? result : std::string("the lock was not held");
            },
            10);
        EXPECT_EQ(report, "Cannot open file " + name);
        if (c.templateStays) {
            EXPECT_EQ(test::readFileBytes(path), kTemplate);
        }
    }
}

// Another program puts a file of its own, holding the bare template, in the place of the
// one step one wrote, after that file was closed and before it is opened again: a symbolic
// link to it, a hard link to it, or the file itself renamed over the name. Its bytes are
// exactly what step one wrote, so only the file's identity tells the two apart; the tool
// must refuse it as a file it cannot open and write nothing to it. (Across users this is a
// root run filling a file of another user's choosing.)
TEST(PosixRealFaults, OtherFileSwappedInBetweenTheStepsIsRefusedAndNotWritten) {
    using Swap = int (*)(const char* own, const char* name);
    const struct {
        const char* name;
        Swap swap;
    } swaps[] = {
        {"symbolic link",
         [](const char* own, const char* name) {
             return ::unlink(name) == 0 ? ::symlink(own, name) : -1;
         }},
        {"hard link",
         [](const char* own, const char* name) {
             return ::unlink(name) == 0 ? ::link(own, name) : -1;
         }},
        {"renamed file", [](const char* own, const char* name) { return ::rename(own, name); }},
    };
    for (const auto& s : swaps) {
        SCOPED_TRACE(s.name);
        const test::TempDir dir;
        const auto path = dir.file("swapped.RUN");
        const std::string name = test::utf8Path(path);
        const std::string own = test::utf8Path(dir.file("others.RUN"));
        test::writeFileBytes(test::pathFromUtf8(own), kTemplate);
        struct stat ownStatus {};
        ASSERT_EQ(::stat(own.c_str(), &ownStatus), 0);

        std::string swapped;
        BetweenStepsFileSystem fileSystem([&](const std::string& written) {
            swapped = test::runInChildProcess([&] {
                return s.swap(own.c_str(), written.c_str()) == 0
                           ? std::string("swapped")
                           : std::string(std::strerror(errno));
            });
        });
        std::string report;
        std::string reason;
        try {
            const Outcome outcome = createRunProgram(
                name, "PROG.EXE", "/x", runTemplate(), [](const std::string&) {}, fileSystem);
            report = outcome == Outcome::done ? "done" : "not found";
        } catch (const FileError& error) {
            report = error.what();
            reason = error.systemReason();
        }

        ASSERT_EQ(swapped, "swapped");
        EXPECT_EQ(report, "Cannot open file " + name);
        EXPECT_EQ(reason, "another program put another file in its place");
        struct stat status {};
        ASSERT_EQ(::stat(name.c_str(), &status), 0);
        EXPECT_EQ(status.st_ino, ownStatus.st_ino) << "the name still leads to the other file";
        EXPECT_EQ(test::readFileBytes(path), kTemplate) << "nothing was written to it";
    }
}

// The look at the path before the open cannot keep another program from changing the path
// in between: a FIFO or a folder put in place of the regular file after the look (or, for
// step two's reopen, which takes no look, right before the open) is still refused once it is
// open, without hanging, for every kind of open.
TEST(PosixRealFaults, PathChangedBetweenTheLookAndTheOpenIsStillRefused) {
    const struct {
        const char* name;
        void (*replace)(const std::string& path);
    } replacements[] = {
        {"FIFO",
         [](const std::string& path) {
             std::filesystem::remove(path);
             ::mkfifo(path.c_str(), 0600);
         }},
        {"folder",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
    };
    for (const auto& r : replacements) {
        SCOPED_TRACE(r.name);
        const test::TempDir dir;
        const std::string name = test::utf8Path(dir.file("changing.RUN"));
        const std::string report = test::runInChildProcess(
            [&] {
                std::string problems;
                for (int opening = 0; opening < 3; ++opening) {
                    std::filesystem::remove_all(name);
                    test::writeFileBytes(test::pathFromUtf8(name), kTemplate);
                    FileSystem& fileSystem = platformFileSystem();
                    // createOrReplace tries an exclusive create first, which the name's
                    // being there refuses; its look and open come after that.
                    int opens = 0;
                    const test::PauseBeforeOpen paused([&](const std::string& path) {
                        if (++opens == (opening == 0 ? 2 : 1)) {
                            r.replace(path);
                        }
                    });
                    const OpenedFile opened = opening == 0   ? fileSystem.createOrReplace(name)
                                              : opening == 1 ? fileSystem.openExisting(name)
                                                             : fileSystem.openForReading(name);
                    problems += (opened.file ? std::string("opened") : opened.problem) + "|";
                }
                return problems;
            },
            10);
        // A folder cannot even be opened for writing; only reading reaches the check.
        EXPECT_EQ(report, r.name == std::string("FIFO")
                              ? "not a regular file|not a regular file|not a regular file|"
                              : "Is a directory|Is a directory|not a regular file|");
    }
}

// A file size limit makes the disk "full" for this process only; the limit stays in the
// child. Its signal, SIGXFSZ, ends a process by default: the write must come back as a
// short write whether the program left the signal alone, ignores it or blocks it.
// A limit of 0 has the kernel signal the template's first write; one of 2,000 bytes cuts it
// short and signals the next.
TEST(PosixRealFaults, FileSizeLimitIsAStreamWriteErrorAndTheFileIsClosed) {
    const struct {
        const char* disposition;
        int limit;
    } cases[] = {
        {"default", 0}, {"default", 2000}, {"ignored", 2000}, {"blocked", 0}, {"blocked", 2000}};
    for (const auto& [disposition, limit] : cases) {
        SCOPED_TRACE(std::string(disposition) + ", limit " + std::to_string(limit));
        const test::TempDir dir;
        const auto path = dir.file("full.RUN");
        const std::string name = test::utf8Path(path);

        const std::string report = test::runInChildProcess([&] {
            if (disposition == std::string("ignored")) {
                std::signal(SIGXFSZ, SIG_IGN);
            } else if (disposition == std::string("blocked")) {
                sigset_t signal;
                sigemptyset(&signal);
                sigaddset(&signal, SIGXFSZ);
                ::pthread_sigmask(SIG_BLOCK, &signal, nullptr);
            }
            return writeUnderFileSizeLimit(name, path, static_cast<rlim_t>(limit));
        });

        EXPECT_EQ(report, "Stream write error | size " + std::to_string(limit) +
                              " | descriptors all closed | done");
        EXPECT_EQ(test::readFileBytes(path).size(), 3773u);
    }
}

// A second process fills the file between the tool's open and its lock: the length the
// tool acts on is the one it measures under the lock, and the file is emptied then, so the
// result is exactly the run program.
TEST(PosixRealFaults, FileFilledBetweenOpenAndLockEndsAsExactlyTheRunProgram) {
    const test::TempDir dir;
    const auto path = dir.file("race.RUN");
    const std::string name = test::utf8Path(path);
    int opens = 0;
    const test::PauseBeforeLock paused([&](const std::string& opened) {
        if (++opens == 1) {
            test::runInChildProcess([&] {
                test::writeFileBytes(test::pathFromUtf8(opened), Bytes(10000, 'x'));
                return std::string();
            });
        }
    });

    EXPECT_EQ(runAndReport(name), "done");
    Bytes expected = kTemplate;
    const std::string program = fixedWidthValue("PROG.EXE", layout::kProgramPlaceholderWidth);
    const std::string cmdLine = fixedWidthValue("/x", layout::kCmdLinePlaceholderWidth);
    std::copy(program.begin(), program.end(), expected.begin() + layout::kProgramPlaceholderOffset);
    std::copy(cmdLine.begin(), cmdLine.end(), expected.begin() + layout::kCmdLinePlaceholderOffset);
    EXPECT_EQ(test::readFileBytes(path), expected);
}

// Two runs of the tool on one file: the second runs whole while the first sits between
// the open of its second step and the lock. The first finds a file it did not write and
// says it cannot open it (rather than a false "Placeholder not found"); the file is the
// second run's run program.
TEST(PosixRealFaults, RunThatLosesTheRaceCannotOpenTheFile) {
    const test::TempDir dir;
    const auto path = dir.file("two.RUN");
    const std::string name = test::utf8Path(path);
    int opens = 0;
    std::string secondRun;
    const test::PauseBeforeLock paused([&](const std::string&) {
        if (++opens == 2) {
            secondRun = test::runInChildProcess([&] {
                try {
                    const Outcome outcome = createRunProgram(
                        name, "SECOND.EXE", "/2", runTemplate(), [](const std::string&) {});
                    return std::string(outcome == Outcome::done ? "done" : "not found");
                } catch (const FileError& error) {
                    return std::string(error.what());
                }
            });
        }
    });

    EXPECT_EQ(runAndReport(name), "Cannot open file " + name);
    EXPECT_EQ(secondRun, "done");
    const Bytes written = test::readFileBytes(path);
    ASSERT_EQ(written.size(), kTemplate.size());
    EXPECT_EQ(std::string(written.begin() + 1821, written.begin() + 1831), "SECOND.EXE");
}

// Reading a run program back: a FIFO neither hangs the open nor is read, a folder and a
// device are refused, and readers share a file.
TEST(PosixRealFaults, OpenForReadingTakesRegularFilesOnlyAndSharesThem) {
    const test::TempDir dir;
    const std::string fifo = test::utf8Path(dir.file("pipe.RUN"));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string report = test::runInChildProcess(
        [&] {
            std::string problems;
            for (const std::string& name :
                 {fifo, test::utf8Path(dir.path()), std::string("/dev/zero")}) {
                problems += platformFileSystem().openForReading(name).problem + "|";
            }
            return problems;
        },
        10);
    EXPECT_EQ(report, "not a regular file|not a regular file|not a regular file|");

    const std::string name = test::utf8Path(dir.file("shared.RUN"));
    test::writeFileBytes(test::pathFromUtf8(name), kTemplate);
    const OpenedFile first = platformFileSystem().openForReading(name);
    ASSERT_NE(first.file, nullptr) << first.problem;
    EXPECT_EQ(first.file->length(), kTemplate.size());
    const OpenedFile second = platformFileSystem().openForReading(name);
    EXPECT_NE(second.file, nullptr) << "a second reader shares the file";
    EXPECT_EQ(runAndReport(name), "Cannot create file " + name) << "readers keep writers out";
    EXPECT_EQ(first.file->write(kTemplate), 0u) << "a file opened for reading takes no byte";
}

// While a not-found message is up the file is still open and held; once the
// message is dismissed it is closed and free.
TEST(PosixRealFaults, FileIsHeldWhileTheNotFoundMessageIsUp) {
    const std::vector<std::string> templates = {
        "no program placeholder",
        std::string(40, 'P') + " but no command-line placeholder",
    };
    for (const std::string& runTemplateText : templates) {
        const test::TempDir dir;
        const std::string name = test::utf8Path(dir.file("shown.RUN"));
        std::vector<bool> lockableDuringMessage;

        const Outcome outcome = createRunProgram(
            name, "PROG.EXE", "/x", test::asSpan(runTemplateText), [&](const std::string&) {
                for (const test::LockKind kind : test::kAllLockKinds) {
                    lockableDuringMessage.push_back(test::otherProcessCanLock(name, kind));
                }
            });

        EXPECT_NE(outcome, Outcome::done);
        EXPECT_EQ(lockableDuringMessage, std::vector<bool>(std::size(test::kAllLockKinds), false))
            << runTemplateText;
        for (const test::LockKind kind : test::kAllLockKinds) {
            EXPECT_TRUE(test::otherProcessCanLock(name, kind))
                << runTemplateText << ", " << test::lockKindName(kind);
        }
    }
}

// The descriptor of this process's that holds the file, found as another process would find
// it, through /proc.
int descriptorOf(const std::string& name) {
    const std::filesystem::path wanted = std::filesystem::canonical(name);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code notALink;
        if (std::filesystem::read_symlink(entry.path(), notALink) == wanted) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return -1;
}

// Another process that takes a reference of its own to one of this process's open files
// (pidfd_getfd, as the kernel takes one for a moment for a process that reads
// /proc/PID/fd) and keeps it until this object goes away.
class OtherProcessReference {
public:
    explicit OtherProcessReference(int descriptor) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            return;
        }
        const pid_t parent = ::getpid();
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int process = static_cast<int>(::syscall(SYS_pidfd_open, parent, 0));
            const int own =
                process < 0 ? -1
                            : static_cast<int>(::syscall(SYS_pidfd_getfd, process, descriptor, 0));
            const char state = own < 0 ? 'n' : 'y';
            [[maybe_unused]] const ssize_t sent = ::write(ready[1], &state, 1);
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(release[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        releaseWriteEnd_ = release[1];
        char state = 0;
        held_ = child_ > 0 && ::read(ready[0], &state, 1) == 1 && state == 'y';
        ::close(ready[0]);
    }
    ~OtherProcessReference() {
        if (releaseWriteEnd_ >= 0) {
            ::close(releaseWriteEnd_);
        }
        if (child_ > 0) {
            ::waitpid(child_, nullptr, 0);
        }
    }
    OtherProcessReference(const OtherProcessReference&) = delete;
    OtherProcessReference& operator=(const OtherProcessReference&) = delete;

    bool held() const { return held_; }

private:
    pid_t child_ = -1;
    int releaseWriteEnd_ = -1;
    bool held_ = false;
};

// Once the tool has closed a file, no other process's reference to the open file (a
// process monitor's, lsof's) keeps the tool's locks alive: every kind of lock can be had,
// and the tool itself can open the file again at once.
TEST(PosixRealFaults, ClosedFileKeepsNoLockWhileAnotherProcessStillRefersToIt) {
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        const test::TempDir dir;
        const std::string name = test::utf8Path(dir.file("referred.RUN"));
        test::writeFileBytes(test::pathFromUtf8(name), kTemplate);
        OpenedFile opened = opening == 0   ? platformFileSystem().createOrReplace(name)
                            : opening == 1 ? platformFileSystem().openExisting(name)
                                           : platformFileSystem().openForReading(name);
        ASSERT_NE(opened.file, nullptr) << opened.problem;
        const OtherProcessReference reference(descriptorOf(name));
        if (!reference.held()) {
            XOLRC_MISSING_PREREQUISITE("pidfd_getfd (Linux 5.6, and leave to trace this process)");
        }
        ASSERT_TRUE(opened.file->close());
        for (const test::LockKind kind : test::kAllLockKinds) {
            EXPECT_TRUE(test::otherProcessCanLock(name, kind)) << test::lockKindName(kind);
        }
        EXPECT_EQ(runAndReport(name), "done");
    }
}

// An interrupted system call (EINTR, from a signal handled without SA_RESTART) is made again.
// Nothing real makes the layer's calls wait long enough to be interrupted (its opens do not
// wait, even for another program's lease), so the interposed open(2) and flock(2) fail each
// call's first try with EINTR; the run ends as if nothing had happened.
TEST(PosixRealFaults, CallsInterruptedBySignalsAreMadeAgain) {
    const test::TempDir dir;
    const std::string name = test::utf8Path(dir.file("interrupted.RUN"));
    test::writeFileBytes(test::pathFromUtf8(name), test::Bytes{'o', 'l', 'd'});
    std::string report;
    {
        const test::InterruptEachCallOnce interrupted;
        report = runAndReport(name);
    }
    EXPECT_EQ(report, "done");
    EXPECT_EQ(test::readFileBytes(test::pathFromUtf8(name)).size(), 3773u);
    for (const test::LockKind kind : test::kAllLockKinds) {
        EXPECT_TRUE(test::otherProcessCanLock(name, kind)) << test::lockKindName(kind);
    }
}

}  // namespace
}  // namespace xolrc

// Real faults on a POSIX system: a FIFO, a device, a file locked by another process
// (before the first step and between the two), a full disk, and the lock held while
// a not-found message is up.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "run_generator.h"
#include "run_template.h"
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
    const test::TempDir dir;
    const auto path = dir.file("held.RUN");
    const std::string name = test::utf8Path(path);
    const Bytes precious = test::bytesOf("another program's data");
    test::writeFileBytes(path, precious);

    {
        const test::OtherProcessLock lock(name);
        ASSERT_TRUE(lock.held());
        EXPECT_EQ(runAndReport(name), "Cannot create file " + name);
        EXPECT_EQ(test::readFileBytes(path), precious);
    }
    EXPECT_EQ(runAndReport(name), "done") << "once the other process lets go";
}

// Runs an action on the path right after the template has been written and closed,
// before the generator opens the file again.
class BetweenStepsFileSystem final : public FileSystem {
public:
    explicit BetweenStepsFileSystem(std::function<void(const std::string&)> action)
        : action_(std::move(action)) {}

    std::unique_ptr<File> createOrReplace(const std::string& path) override {
        std::unique_ptr<File> inner = platformFileSystem().createOrReplace(path);
        if (!inner) {
            return nullptr;
        }
        return std::make_unique<ActOnClose>(std::move(inner), path, action_);
    }
    std::unique_ptr<File> openExisting(const std::string& path) override {
        return platformFileSystem().openExisting(path);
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
        const char* name;
        std::function<void(const std::string&)> interfere;
        bool templateStays;
    };
    std::optional<test::OtherProcessLock> lock;
    const std::vector<Case> cases = {
        {"locked by another process", [&](const std::string& path) { lock.emplace(path); }, true},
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
    };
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

// A file size limit makes the disk "full" for this process only; the limit and the
// ignored SIGXFSZ stay in the child.
TEST(PosixRealFaults, FullDiskIsAStreamWriteErrorAndTheFileIsClosed) {
    const test::TempDir dir;
    const auto path = dir.file("full.RUN");
    const std::string name = test::utf8Path(path);

    const std::string report = test::runInChildProcess([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        ::getrlimit(RLIMIT_FSIZE, &original);
        if (original.rlim_max != RLIM_INFINITY && original.rlim_max < 3773) {
            return std::string("hard file size limit too small for the test");
        }
        rlimit small = original;
        small.rlim_cur = 2000;
        ::setrlimit(RLIMIT_FSIZE, &small);

        const int descriptorsBefore = test::openDescriptorCount();
        const std::string first = runAndReport(name);
        const int descriptorsAfter = test::openDescriptorCount();
        const auto sizeAfterFirst = std::filesystem::file_size(path);

        ::setrlimit(RLIMIT_FSIZE, &original);
        const std::string second = runAndReport(name);
        return first + " | size " + std::to_string(sizeAfterFirst) + " | descriptors " +
               (descriptorsAfter == descriptorsBefore ? "all closed" : "left open") + " | " +
               second;
    });

    EXPECT_EQ(report, "Stream write error | size 2000 | descriptors all closed | done");
    EXPECT_EQ(test::readFileBytes(path).size(), 3773u);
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
                lockableDuringMessage.push_back(test::otherProcessCanLock(name));
            });

        EXPECT_NE(outcome, Outcome::done);
        EXPECT_EQ(lockableDuringMessage, std::vector<bool>{false}) << runTemplateText;
        EXPECT_TRUE(test::otherProcessCanLock(name)) << runTemplateText;
    }
}

}  // namespace
}  // namespace xolrc

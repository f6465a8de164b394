// What the tool opens, read from its system calls (strace): a path that is no regular file
// (a device, a FIFO, a socket, a folder) is refused on what the path is, before any open,
// since opening a device or a FIFO can have effects of its own (a tape rewinds, a serial
// line changes state, a FIFO's writer is woken).
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "program_run.h"
#include "temp_dir.h"

namespace xolrc {
namespace {

// A Unix socket bound at a path, closed (the path stays) when the object goes.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : descriptor_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) {
            return;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        bound_ =
            descriptor_ >= 0 &&
            ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    bool bound() const { return bound_; }

private:
    int descriptor_;
    bool bound_ = false;
};

struct TracedRun {
    test::ProcessRun run;
    // The open calls that name the path, as strace wrote them.
    std::vector<std::string> opensOfPath;
};

// Runs xolrc-cli under strace, which follows every thread, and keeps the opens of `path`.
// strace missing or unable to trace fails the test: the check cannot pass without it.
TracedRun runTraced(const std::vector<std::string>& arguments, const std::string& path) {
    const test::TempDir logs;
    const std::string trace = test::utf8Path(logs.file("trace.txt"));
    // LeakSanitizer cannot work in a traced process; a sanitized build keeps its other checks.
    const char* const sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string withoutLeakCheck = std::string("ASAN_OPTIONS=") +
                                         (sanitizerOptions ? sanitizerOptions : "") +
                                         ":detect_leaks=0";
    std::vector<std::string> command = {"-f", "-qq",
                                        "-e", "trace=open,openat,openat2,creat",
                                        "-E", withoutLeakCheck,
                                        "-o", trace,
                                        "--", XOLRC_CLI_EXECUTABLE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    TracedRun traced{test::runProgram("strace", command, logs.path()), {}};

    std::istringstream lines(test::readFileText(trace));
    const std::string quoted = "\"" + path + "\"";
    bool sawTheToolStart = false;
    for (std::string line; std::getline(lines, line);) {
        sawTheToolStart = sawTheToolStart || line.find("libc.so") != std::string::npos;
        // An exclusive create refused because the name exists reaches nothing behind it.
        const bool exclusiveCreateOfExistingName = line.find("O_EXCL") != std::string::npos &&
                                                   line.find("= -1 EEXIST") != std::string::npos;
        if (line.find(quoted) != std::string::npos && !exclusiveCreateOfExistingName) {
            traced.opensOfPath.push_back(line);
        }
    }
    EXPECT_TRUE(sawTheToolStart) << "strace saw no open at all: " << traced.run.err;
    return traced;
}

TEST(RefusedPathSystemCalls, NoRegularFileIsOpenedAtAll) {
    const test::TempDir dir;
    const std::string fifo = test::utf8Path(dir.file("pipe.RUN"));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socket = test::utf8Path(dir.file("socket.RUN"));
    const BoundSocket bound(socket);
    ASSERT_TRUE(bound.bound()) << socket;
    const std::string folder = test::utf8Path(dir.file("folder.RUN"));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);

    for (const std::string& path : {std::string("/dev/null"), fifo, socket, folder}) {
        SCOPED_TRACE(path);
        const TracedRun create = runTraced({"create", "-p", "A.EXE", "-c", "/b", "-o", path}, path);
        EXPECT_EQ(create.run.exitCode, 2);
        EXPECT_EQ(create.run.err,
                  "xolrc-cli: Cannot create file " + path + ": not a regular file\n");
        EXPECT_EQ(create.opensOfPath, std::vector<std::string>{});

        const TracedRun show = runTraced({"show", path}, path);
        EXPECT_EQ(show.run.exitCode, 2);
        EXPECT_EQ(show.run.err, "xolrc-cli: Cannot open file " + path + ": not a regular file\n");
        EXPECT_EQ(show.opensOfPath, std::vector<std::string>{});
    }
    struct stat status {};
    ASSERT_EQ(::stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    ASSERT_EQ(::stat(socket.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
}

// The same reading of the trace sees the two opens of a regular file, both for reading and
// writing: step one's, which may create it, and step two's, which may not.
TEST(RefusedPathSystemCalls, RegularFileIsOpenedOncePerStep) {
    const test::TempDir dir;
    const std::string path = test::utf8Path(dir.file("out.RUN"));

    const TracedRun create = runTraced({"create", "-p", "A.EXE", "-c", "/b", "-o", path}, path);

    EXPECT_EQ(create.run.exitCode, 0) << create.run.err;
    ASSERT_EQ(create.opensOfPath.size(), 2u);
    EXPECT_NE(create.opensOfPath[0].find("O_RDWR|O_CREAT"), std::string::npos)
        << create.opensOfPath[0];
    EXPECT_NE(create.opensOfPath[1].find("O_RDWR"), std::string::npos) << create.opensOfPath[1];
    EXPECT_EQ(create.opensOfPath[1].find("O_CREAT"), std::string::npos) << create.opensOfPath[1];
}

}  // namespace
}  // namespace xolrc

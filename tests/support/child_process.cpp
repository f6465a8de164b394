// Forked helper processes for the POSIX fault tests.
#include "child_process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace xolrc::test {
namespace {

void writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

std::string readAll(int descriptor) {
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// Takes an exclusive lock of the kind on the open file without waiting; only
// async-signal-safe calls (glibc's lockf is one fcntl).
bool lockExclusively(int descriptor, LockKind kind) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    switch (kind) {
        case LockKind::flock:
            return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        case LockKind::record:
            return ::fcntl(descriptor, F_SETLK, &range) == 0;
        case LockKind::lockf:
            return ::lockf(descriptor, F_TLOCK, 0) == 0;
        case LockKind::openFileDescription:
            return ::fcntl(descriptor, F_OFD_SETLK, &range) == 0;
    }
    return false;
}

pid_t waitForChild(pid_t child, int& status) {
    pid_t result = 0;
    do {
        result = ::waitpid(child, &status, 0);
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

std::string runInChildProcess(const std::function<std::string()>& body, unsigned timeoutSeconds) {
    int report[2];
    if (::pipe(report) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        ::close(report[0]);
        ::alarm(timeoutSeconds);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& error) {
            result = std::string("exception: ") + error.what();
        } catch (...) {
            result = "unknown exception";
        }
        writeAll(report[1], result);
        ::_exit(0);  // no atexit handlers: they belong to the parent
    }
    ::close(report[1]);
    std::string result = readAll(report[0]);
    ::close(report[0]);
    int status = 0;
    if (waitForChild(child, status) != child) {
        return "lost the child process";
    }
    if (WIFSIGNALED(status)) {
        return "child killed by signal " + std::to_string(WTERMSIG(status)) +
               (WTERMSIG(status) == SIGALRM ? " (timed out)" : "");
    }
    return result;
}

const char* lockKindName(LockKind kind) {
    switch (kind) {
        case LockKind::flock:
            return "flock";
        case LockKind::record:
            return "POSIX record lock";
        case LockKind::lockf:
            return "lockf";
        case LockKind::openFileDescription:
            return "OFD lock";
    }
    return "?";
}

LockProbe probeLockFromOtherProcess(const std::string& path, LockKind kind) {
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // Only async-signal-safe calls between fork and _exit. O_NONBLOCK keeps a
        // FIFO from blocking the open.
        const int descriptor = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            ::_exit(2);
        }
        ::_exit(lockExclusively(descriptor, kind) ? 0 : 1);
    }
    int status = 0;
    if (waitForChild(child, status) != child || !WIFEXITED(status)) {
        throw std::runtime_error("lock probe failed");
    }
    switch (WEXITSTATUS(status)) {
        case 0:
            return LockProbe::lockable;
        case 1:
            return LockProbe::held;
        default:
            return LockProbe::missing;
    }
}

bool otherProcessCanLock(const std::string& path, LockKind kind) {
    const LockProbe probe = probeLockFromOtherProcess(path, kind);
    if (probe == LockProbe::missing) {
        throw std::runtime_error("lock probe cannot open " + path);
    }
    return probe == LockProbe::lockable;
}

int openDescriptorCount() {
    int count = 0;
    const long highest = ::sysconf(_SC_OPEN_MAX);
    for (int descriptor = 0; descriptor < (highest > 0 && highest < 4096 ? highest : 4096);
         ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1) {
            ++count;
        }
    }
    return count;
}

OtherProcessLock::OtherProcessLock(const std::string& path, LockKind kind) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (::pipe(release) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        throw std::runtime_error("pipe failed");
    }
    child_ = ::fork();
    if (child_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        ::alarm(60);  // never outlive a test that lost track of it
        const int descriptor = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        const bool locked = descriptor >= 0 && lockExclusively(descriptor, kind);
        writeAll(ready[1], locked ? "1" : "0");
        ::close(ready[1]);    // lets the parent's read end
        readAll(release[0]);  // returns when the parent closes its end
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    held_ = readAll(ready[0]) == "1";
    ::close(ready[0]);
    releaseWriteEnd_ = release[1];
}

OtherProcessLock::~OtherProcessLock() {
    ::close(releaseWriteEnd_);
    int status = 0;
    waitForChild(child_, status);
}

}  // namespace xolrc::test

// POSIX helpers for tests that need another process: run code in a forked child
// under a time limit, and hold an exclusive lock on a file from another process.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace xolrc::test {

// Runs `body` in a forked child that is killed by an alarm after `timeoutSeconds`;
// returns what the body returned, or a text telling how the child ended instead.
// Limits and signal settings made in the body stay in the child.
std::string runInChildProcess(const std::function<std::string()>& body,
                              unsigned timeoutSeconds = 20);

enum class LockProbe { lockable, held, missing };

// What another process finds when it tries to take the file's exclusive lock right
// now; `missing` when it cannot open the file. Safe in a process with threads (a Qt
// application): the child makes only async-signal-safe calls.
LockProbe probeLockFromOtherProcess(const std::string& path);

// Whether another process can take the exclusive lock on the file right now; throws
// when it cannot even open the file.
bool otherProcessCanLock(const std::string& path);

// The number of file descriptors open in this process.
int openDescriptorCount();

// Another process that opens the file and holds an exclusive flock on it until this
// object goes away.
class OtherProcessLock {
public:
    explicit OtherProcessLock(const std::string& path);
    ~OtherProcessLock();
    OtherProcessLock(const OtherProcessLock&) = delete;
    OtherProcessLock& operator=(const OtherProcessLock&) = delete;

    // False when the other process could not open or lock the file.
    bool held() const { return held_; }

private:
    pid_t child_ = -1;
    int releaseWriteEnd_ = -1;
    bool held_ = false;
};

}  // namespace xolrc::test

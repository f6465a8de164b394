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

// The advisory lock kinds of POSIX systems; on Linux flock is blind to the others, and
// record and open-file-description locks share one table.
enum class LockKind {
    flock,                // flock(2)
    record,               // fcntl F_SETLK, the process's record lock
    lockf,                // lockf(3), a record lock from the position on
    openFileDescription,  // fcntl F_OFD_SETLK
};
const char* lockKindName(LockKind kind);
inline constexpr LockKind kAllLockKinds[] = {LockKind::flock, LockKind::record, LockKind::lockf,
                                             LockKind::openFileDescription};

enum class LockProbe { lockable, held, missing };

// What another process finds when it tries to take an exclusive lock of the kind on the
// file right now; `missing` when it cannot open the file. Safe in a process with threads
// (a Qt application): the child makes only async-signal-safe calls.
LockProbe probeLockFromOtherProcess(const std::string& path, LockKind kind = LockKind::flock);

// Whether another process can take an exclusive lock of the kind on the file right now;
// throws when it cannot even open the file.
bool otherProcessCanLock(const std::string& path, LockKind kind = LockKind::flock);

// The number of file descriptors open in this process.
int openDescriptorCount();

// Another process that opens the file and holds an exclusive lock of the kind on it until
// this object goes away.
class OtherProcessLock {
public:
    explicit OtherProcessLock(const std::string& path, LockKind kind = LockKind::flock);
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

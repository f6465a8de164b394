// A moment for another program inside the POSIX file layer, or an interrupted call, found where the
// layer meets the system: the layer's open(2) of a path, and its first flock(2) on a descriptor.
// While one of these objects lives, its action runs right before each such call of this process's,
// with the path; the layer itself has no hook of its own for tests.
//
// The calls are interposed by defining them in the test program, so only the one program that
// links xolrc_test_pausing_system_calls has them; each action runs with the pause off, so what
// it opens or locks itself is not paused again.
#pragma once

#include <functional>
#include <string>

namespace xolrc::test {

using PauseAction = std::function<void(const std::string& path)>;

// Before every open(2) of a path: after the layer has looked at what the path is.
class PauseBeforeOpen {
public:
    explicit PauseBeforeOpen(PauseAction action);
    ~PauseBeforeOpen();
    PauseBeforeOpen(const PauseBeforeOpen&) = delete;
    PauseBeforeOpen& operator=(const PauseBeforeOpen&) = delete;
};

// Before every flock(2) that asks for a lock: after the layer's open, before its locks.
class PauseBeforeLock {
public:
    explicit PauseBeforeLock(PauseAction action);
    ~PauseBeforeLock();
    PauseBeforeLock(const PauseBeforeLock&) = delete;
    PauseBeforeLock& operator=(const PauseBeforeLock&) = delete;
};

// While one lives, every open(2) and flock(2) fails its first try with EINTR, as a call ends
// that a signal handled without SA_RESTART interrupts, and goes through when made again.
class InterruptEachCallOnce {
public:
    InterruptEachCallOnce();
    ~InterruptEachCallOnce();
    InterruptEachCallOnce(const InterruptEachCallOnce&) = delete;
    InterruptEachCallOnce& operator=(const InterruptEachCallOnce&) = delete;
};

}  // namespace xolrc::test

// open(2) and flock(2) of the test program, passed on to the C library's own (dlsym's
// RTLD_NEXT) after the action of the pause in force, if any.
#include "pausing_system_calls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <utility>

namespace xolrc::test {
namespace {

// The pauses in force. Interposed system calls can reach them only through the program's
// own state; tests run one at a time in the program, each setting and clearing its pause.
PauseAction& beforeOpen() {
    static PauseAction action;
    return action;
}
PauseAction& beforeLock() {
    static PauseAction action;
    return action;
}

// Whether calls are interrupted, and whether the last call was (so that its retry is not).
struct Interrupting {
    bool on = false;
    bool lastInterrupted = false;
};
Interrupting& interrupting() {
    static Interrupting state;
    return state;
}

// True when this call is to end with EINTR instead of being made.
bool interruptedNow() {
    Interrupting& state = interrupting();
    if (!state.on) {
        return false;
    }
    state.lastInterrupted = !state.lastInterrupted;
    if (state.lastInterrupted) {
        errno = EINTR;
    }
    return state.lastInterrupted;
}

// Runs the pause's action with the pause off, so its own calls go straight through.
void pause(PauseAction& slot, const std::string& path) {
    if (!slot) {
        return;
    }
    PauseAction action = std::exchange(slot, {});
    action(path);
    slot = std::move(action);
}

std::string pathOfDescriptor(int descriptor) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int openPaused(const char* realName, const char* path, int flags, mode_t mode) {
    using Open = int (*)(const char*, int, ...);
    static const Open real = next<Open>(realName);
    if (path != nullptr) {
        pause(beforeOpen(), path);
    }
    if (interruptedNow()) {
        return -1;
    }
    return real(path, flags, mode);
}

}  // namespace

PauseBeforeOpen::PauseBeforeOpen(PauseAction action) {
    beforeOpen() = std::move(action);
}
PauseBeforeOpen::~PauseBeforeOpen() {
    beforeOpen() = {};
}
PauseBeforeLock::PauseBeforeLock(PauseAction action) {
    beforeLock() = std::move(action);
}
PauseBeforeLock::~PauseBeforeLock() {
    beforeLock() = {};
}
InterruptEachCallOnce::InterruptEachCallOnce() {
    interrupting() = {true, false};
}
InterruptEachCallOnce::~InterruptEachCallOnce() {
    interrupting() = {};
}

}  // namespace xolrc::test

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    return xolrc::test::openPaused("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    return xolrc::test::openPaused("open64", path, flags, mode);
}

int flock(int descriptor, int operation) {
    using Flock = int (*)(int, int);
    static const Flock real = xolrc::test::next<Flock>("flock");
    if ((operation & LOCK_UN) == 0) {
        xolrc::test::pause(xolrc::test::beforeLock(), xolrc::test::pathOfDescriptor(descriptor));
    }
    if (xolrc::test::interruptedNow()) {
        return -1;
    }
    return real(descriptor, operation);
}

}  // extern "C"

// POSIX files for the tool. The handle keeps its own position and uses pread/pwrite, so
// positioning costs no system call.
//
// What "no sharing" means here. POSIX has no share modes; programs that care about each
// other's files agree through advisory locks, and there are three kinds that do not see
// each other on Linux: flock, POSIX record locks (fcntl F_SETLK, lockf) and open-file-
// description locks (F_OFD_SETLK). Every open takes an flock and an OFD lock on the whole
// file, exclusive for writing and shared for reading, without waiting. The OFD lock and
// record locks live in one table and conflict, so holding the two covers all three kinds:
// a file that another program holds by any of them is refused, and another program that
// asks for any of them while the tool holds the file is refused. (A record lock of the
// tool's own would be dropped when any descriptor of the process for the file closes,
// which is why the OFD kind is the one taken.)
//
// A write lease (F_SETLEASE) would also see a file merely open elsewhere, but it is not
// taken: it can be had only for files the user owns and on local file systems, so it
// would hold for some files and not others; while it is held, another program's open
// blocks for up to the lease-break time (45 s by default) whenever the tool sits in its
// not-found message; and a broken lease arrives as SIGIO, which ends the process unless
// a process-wide handler is installed. Programs that want the file exclusively lock it;
// those that do not could not be kept out by a lease either, since the kernel breaks it.
//
// What the path is comes first, from stat, before any open: a device, a FIFO, a socket or a
// folder is refused without being opened, since opening a device can have effects of its
// own (a tape rewinds, a serial line changes state) and opening a FIFO wakes its other end.
// stat follows symbolic links as open does, so it looks at what the open would open. The
// path can change between the stat and the open, so the open file's kind is checked again.
//
// Everything decided about the file (its kind, its identity, its length, emptying it) is
// decided once both locks are held; a file is emptied only then, so a file another program
// holds is never touched.
#include "posix_file_layer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <utility>

#include "file_error.h"

namespace xolrc {
namespace {

template <typename Call>
auto retryOnInterrupt(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

std::string systemReason(int error) {
    return systemReasonText(std::error_code(error, std::generic_category()).message());
}

// A write past the file size limit (ulimit -f) raises SIGXFSZ, whose default action ends
// the process without a word. While this object lives the signal is blocked for the
// calling thread, so the write fails with EFBIG instead; the signal the kernel then leaves
// pending is taken back before the previous mask returns. A caller that blocks SIGXFSZ
// itself keeps its pending signal.
class FileSizeSignalBlocked {
public:
    FileSizeSignalBlocked() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        blocked_ = ::pthread_sigmask(SIG_BLOCK, &signal_, &previous_) == 0 &&
                   sigismember(&previous_, SIGXFSZ) == 0;
    }
    ~FileSizeSignalBlocked() {
        if (blocked_) {
            ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        }
    }
    FileSizeSignalBlocked(const FileSizeSignalBlocked&) = delete;
    FileSizeSignalBlocked& operator=(const FileSizeSignalBlocked&) = delete;

    // After a write failed with EFBIG.
    void takeBackPendingSignal() {
        if (!blocked_) {
            return;
        }
        const timespec noWait{};
        while (::sigtimedwait(&signal_, nullptr, &noWait) == SIGXFSZ) {
        }
    }

private:
    sigset_t signal_{};
    sigset_t previous_{};
    bool blocked_ = false;
};

class PosixFile final : public File {
public:
    PosixFile(int descriptor, bool writable) : descriptor_(descriptor), writable_(writable) {}
    ~PosixFile() override { close(); }

    void setKnownLength(std::uint64_t length) { length_ = length; }
    void setIdentity(const struct stat& status) {
        identity_ = {static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)};
    }

    FileIdentity identity() const override { return identity_; }

    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override {
        const ssize_t count = retryOnInterrupt([&] {
            return ::pread(descriptor_, buffer.data(), buffer.size(),
                           static_cast<off_t>(position_));
        });
        if (count < 0) {
            lastProblem_ = systemReason(errno);
            return std::nullopt;
        }
        position_ += static_cast<std::uint64_t>(count);
        return static_cast<std::size_t>(count);
    }

    bool seek(std::uint64_t position) override {
        position_ = position;
        return true;
    }

    // The length is measured under the locks and kept up to date by this handle's own
    // writes; the locks keep every program that asks for them away meanwhile.
    std::optional<std::uint64_t> length() override { return length_; }

    std::size_t write(std::span<const std::uint8_t> bytes) override {
        if (!writable_) {
            return 0;
        }
        FileSizeSignalBlocked signalBlocked;
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t count = retryOnInterrupt([&] {
                return ::pwrite(descriptor_, bytes.data() + written, bytes.size() - written,
                                static_cast<off_t>(position_));
            });
            if (count < 0) {
                lastProblem_ = systemReason(errno);
                if (errno == EFBIG) {
                    signalBlocked.takeBackPendingSignal();
                }
            }
            if (count <= 0) {
                break;  // full disk, file size limit or I/O error
            }
            written += static_cast<std::size_t>(count);
            position_ += static_cast<std::uint64_t>(count);
        }
        if (position_ > length_) {
            length_ = position_;
        }
        return written;
    }

    bool close() override {
        if (descriptor_ < 0) {
            return true;
        }
        // Closing releases both locks. EINTR still closes the descriptor on Linux, so
        // the call is never repeated.
        const int result = ::close(descriptor_);
        if (result != 0) {
            lastProblem_ = systemReason(errno);
        }
        descriptor_ = -1;
        return result == 0;
    }

    std::string lastProblem() const override { return lastProblem_; }

private:
    int descriptor_;
    bool writable_;
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;
    std::string lastProblem_;
    FileIdentity identity_;
};

#ifdef F_OFD_SETLK
constexpr int kRecordLockCommand = F_OFD_SETLK;
#else
// Without OFD locks (not Linux) the process's record lock stands in; the tool holds one
// descriptor per file, so nothing of its own releases it early.
constexpr int kRecordLockCommand = F_SETLK;
#endif

// Takes both locks on the whole file without waiting; 0 or the errno of the failure.
int lockWholeFile(int descriptor, bool exclusive) {
    if (retryOnInterrupt(
            [&] { return ::flock(descriptor, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB); }) != 0) {
        return errno;
    }
    struct flock range {};
    range.l_type = static_cast<short>(exclusive ? F_WRLCK : F_RDLCK);
    range.l_whence = SEEK_SET;  // l_start 0 and l_len 0: the whole file, however long
    if (retryOnInterrupt([&] { return ::fcntl(descriptor, kRecordLockCommand, &range); }) != 0) {
        return errno;
    }
    return 0;
}

bool isLockConflict(int error) {
    return error == EWOULDBLOCK || error == EAGAIN || error == EACCES;
}

enum class Opening { createOrEmpty, existingForWriting, existingForReading };

// Where tests let another program act; both empty in the tool.
struct Pauses {
    std::function<void(const std::string&)> betweenLookAndOpen;
    std::function<void(const std::string&)> betweenOpenAndLock;
};

OpenedFile openHeld(const std::string& path, Opening opening, const Pauses& pauses) {
    const bool writing = opening != Opening::existingForReading;
    // A path that cannot be looked at (missing, or a folder on the way that may not be
    // searched) is left to the open, which gives the system's reason.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        return {nullptr, kNotARegularFile};
    }
    if (pauses.betweenLookAndOpen) {
        pauses.betweenLookAndOpen(path);
    }
    // O_NONBLOCK keeps a FIFO from hanging the open; it has no effect on regular files.
    int flags = (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (opening == Opening::createOrEmpty) {
        flags |= O_CREAT;
    }
    const int descriptor = retryOnInterrupt([&] { return ::open(path.c_str(), flags, 0666); });
    if (descriptor < 0) {
        return {nullptr, systemReason(errno)};
    }
    auto file = std::make_unique<PosixFile>(descriptor, writing);  // closes on every early return
    if (pauses.betweenOpenAndLock) {
        pauses.betweenOpenAndLock(path);
    }
    const int lockError = lockWholeFile(descriptor, writing);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return {nullptr, systemReason(errno)};
    }
    if (!S_ISREG(status.st_mode)) {
        return {nullptr, kNotARegularFile};
    }
    if (lockError != 0) {
        return {nullptr,
                isLockConflict(lockError) ? kHeldByAnotherProgram : systemReason(lockError)};
    }
    auto length = static_cast<std::uint64_t>(status.st_size);
    if (opening == Opening::createOrEmpty && length > 0) {
        if (retryOnInterrupt([&] { return ::ftruncate(descriptor, 0); }) != 0) {
            return {nullptr, systemReason(errno)};
        }
        length = 0;
    }
    file->setKnownLength(length);
    file->setIdentity(status);
    return {std::move(file), {}};
}

class PosixFileSystem final : public FileSystem {
public:
    PosixFileSystem() = default;
    explicit PosixFileSystem(Pauses pauses) : pauses_(std::move(pauses)) {}

    OpenedFile createOrReplace(const std::string& path) override {
        return openHeld(path, Opening::createOrEmpty, pauses_);
    }
    OpenedFile openExisting(const std::string& path) override {
        return openHeld(path, Opening::existingForWriting, pauses_);
    }
    OpenedFile openForReading(const std::string& path) override {
        return openHeld(path, Opening::existingForReading, pauses_);
    }

private:
    Pauses pauses_;
};

}  // namespace

FileSystem& platformFileSystem() {
    static PosixFileSystem fileSystem;  // holds no state
    return fileSystem;
}

std::unique_ptr<FileSystem> posixFileSystemPausingBeforeLock(
    std::function<void(const std::string&)> betweenOpenAndLock) {
    return std::make_unique<PosixFileSystem>(Pauses{{}, std::move(betweenOpenAndLock)});
}

std::unique_ptr<FileSystem> posixFileSystemPausingBeforeOpen(
    std::function<void(const std::string&)> betweenLookAndOpen) {
    return std::make_unique<PosixFileSystem>(Pauses{std::move(betweenLookAndOpen), {}});
}

}  // namespace xolrc

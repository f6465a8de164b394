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
// A name given to be written or read is never opened as anything but a regular file: a new
// name is made by an exclusive create, which opens nothing that exists, and an existing one
// is looked at with stat first, so that a device, a FIFO, a socket or a folder is refused
// without being opened, since opening a device can have effects of its own (a tape rewinds,
// a serial line changes state) and opening a FIFO wakes its other end. stat follows symbolic
// links as open does, so it looks at what the open would open. The path can change between
// the stat and the open, so the open file's kind is checked again.
//
// Everything decided about the file (its kind, its identity, its length, emptying it) is
// decided once both locks are held; a file is emptied only then, so a file another program
// holds is never touched.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <ctime>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "file_error.h"
#include "file_layer.h"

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

#ifdef F_OFD_SETLK
constexpr int kRecordLockCommand = F_OFD_SETLK;
#else
// Without OFD locks (not Linux) the process's record lock stands in; the tool holds one
// descriptor per file, so nothing of its own releases it early.
constexpr int kRecordLockCommand = F_SETLK;
#endif

class PosixFile final : public File {
public:
    PosixFile(int descriptor, bool writable) : descriptor_(descriptor), writable_(writable) {}
    ~PosixFile() override { close(); }

    // From the first attempt at a lock on, close() lets go of whatever was had.
    void lockAsked() { locked_ = true; }
    void setHeld(std::uint64_t length, const struct stat& status) {
        heldLength_ = length;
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

    // The length measured under the locks, which keep every program that asks for them away.
    std::optional<std::uint64_t> length() override { return heldLength_; }

    std::size_t write(std::span<const std::uint8_t> bytes) override {
        if (!writable_) {
            return 0;
        }
        std::optional<FileSizeSignalBlocked> signalBlocked;
        if (mayMeetSizeLimit(position_ + bytes.size())) {
            signalBlocked.emplace();
        }
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t count = retryOnInterrupt([&] {
                return ::pwrite(descriptor_, bytes.data() + written, bytes.size() - written,
                                static_cast<off_t>(position_));
            });
            if (count < 0) {
                lastProblem_ = systemReason(errno);
                if (errno == EFBIG && signalBlocked) {
                    signalBlocked->takeBackPendingSignal();
                }
            }
            if (count <= 0) {
                break;  // full disk, file size limit or I/O error
            }
            written += static_cast<std::uint64_t>(count);
            position_ += static_cast<std::uint64_t>(count);
        }
        return written;
    }

    bool close() override {
        if (descriptor_ < 0) {
            return true;
        }
        // Both locks belong to the open file, which lives until its last reference goes;
        // another process looking through /proc/PID/fd holds one for a moment. Letting go
        // of them first keeps that moment from reading as the tool's own lock on the file.
        if (locked_) {
            retryOnInterrupt([&] { return ::flock(descriptor_, LOCK_UN); });
            struct flock range {};
            range.l_type = F_UNLCK;
            range.l_whence = SEEK_SET;
            retryOnInterrupt([&] { return ::fcntl(descriptor_, kRecordLockCommand, &range); });
        }
        // EINTR still closes the descriptor on Linux, so the call is never repeated.
        const int result = ::close(descriptor_);
        if (result != 0) {
            lastProblem_ = systemReason(errno);
        }
        descriptor_ = -1;
        return result == 0;
    }

    std::string lastProblem() const override { return lastProblem_; }

private:
    // Whether a write ending at `end` can meet the file size limit and so raise SIGXFSZ.
    // A write that ends within the length the file had when it was held cannot meet a
    // limit this process's own writes already went past (the generator's fills land inside
    // the template it has just written whole). Beyond it, the limit is what decides: the
    // kernel signals a write that starts at or past it, and cuts short one that would
    // cross it, after which the rest starts there. Without a limit below `end`, the usual
    // case, the signal is not held: only another process could lower the limit meanwhile,
    // and one that may do that to this process may as well end it.
    bool mayMeetSizeLimit(std::uint64_t end) const {
        if (end <= heldLength_) {
            return false;
        }
        struct rlimit limit {};
        return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 ||
               (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < end);
    }

    int descriptor_;
    bool writable_;
    bool locked_ = false;
    std::uint64_t heldLength_ = 0;
    std::uint64_t position_ = 0;
    std::string lastProblem_;
    FileIdentity identity_;
};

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

// A name that does not exist yet is made by an open that can make nothing but a new regular
// file (O_EXCL: it opens nothing that is there already, not even through a symbolic link),
// so that a new file costs no look at the name first; -1 when the name is there or the open
// failed otherwise, and the usual look and open then give the reason.
int createdNew(const std::string& path, int flags) {
    return retryOnInterrupt([&] { return ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666); });
}

OpenedFile openHeld(const std::string& path, Opening opening) {
    const bool writing = opening != Opening::existingForReading;
    // O_NONBLOCK keeps a FIFO from hanging the open; it has no effect on regular files.
    int flags = (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int descriptor = opening == Opening::createOrEmpty ? createdNew(path, flags) : -1;
    if (descriptor < 0) {
        // Step two's reopen (existingForWriting) is of the name step one has just written as
        // a regular file; only another program changing the name since can make it anything
        // else, and a look now could not keep that program out either (it can change the
        // name between the look and the open), so the opened file's kind, checked below,
        // is what counts there. A name given to be created or read is looked at first.
        //
        // A path that cannot be looked at (missing, or a folder on the way that may not be
        // searched) is left to the open, which gives the system's reason.
        struct stat before {};
        if (opening != Opening::existingForWriting && ::stat(path.c_str(), &before) == 0 &&
            !S_ISREG(before.st_mode)) {
            return {nullptr, kNotARegularFile};
        }
        if (opening == Opening::createOrEmpty) {
            flags |= O_CREAT;
        }
        descriptor = retryOnInterrupt([&] { return ::open(path.c_str(), flags, 0666); });
    }
    if (descriptor < 0) {
        return {nullptr, systemReason(errno)};
    }
    auto file = std::make_unique<PosixFile>(descriptor, writing);  // closes on every early return
    file->lockAsked();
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
    file->setHeld(length, status);
    return {std::move(file), {}};
}

NameLookup::Kind kindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return NameLookup::Kind::regularFile;
    }
    return S_ISDIR(status.st_mode) ? NameLookup::Kind::folder : NameLookup::Kind::otherKind;
}

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The name a symbolic link leads to, read relative to the folder that holds the link.
std::optional<std::string> linkTarget(const std::string& link) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = link.rfind('/');
    if (target.front() == '/' || slash == std::string::npos) {
        return target;
    }
    return link.substr(0, slash + 1) + target;
}

// What an open of the path would reach. A name that does not exist is the folder the open
// would make it in (stat resolves the folder's part as open does, symbolic links and ".."
// included) and its last name; a dangling symbolic link leads to the name it would create.
NameLookup lookUpPath(std::string path, std::string* folderOfMissing = nullptr,
                      FolderSeen* lastFolder = nullptr) {
    // As many links as the kernel follows (its MAXSYMLINKS), then the open would fail.
    for (int links = 0; links <= 40; ++links) {
        // lstat first: a name with no entry at all, the common case of a new file, then
        // costs no second look at it.
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0) {
            if (!S_ISLNK(status.st_mode)) {
                return {kindOf(status), identityOf(status), {}, {}};
            }
            if (::stat(path.c_str(), &status) == 0) {
                return {kindOf(status), identityOf(status), {}, {}};
            }
            if (errno != ENOENT) {
                return {};
            }
            std::optional<std::string> target = linkTarget(path);
            if (!target) {
                return {};
            }
            path = std::move(*target);
            continue;
        }
        if (errno != ENOENT) {
            return {};
        }
        const std::size_t slash = path.rfind('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty() || name == "." || name == "..") {
            return {};
        }
        const std::string folder = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : path.substr(0, slash);
        if (folderOfMissing != nullptr) {
            *folderOfMissing = folder;
        }
        if (lastFolder != nullptr && !lastFolder->folder.empty() && lastFolder->folder == folder) {
            return {NameLookup::Kind::missing, lastFolder->identity, std::move(name), {}};
        }
        struct stat folderStatus {};
        if (::stat(folder.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode)) {
            return {};
        }
        if (lastFolder != nullptr) {
            *lastFolder = {folder, identityOf(folderStatus)};
        }
        return {NameLookup::Kind::missing, identityOf(folderStatus), std::move(name), {}};
    }
    return {};
}

#ifdef __linux__
// File systems whose every folder finds a name in any ASCII letter case: FAT (vfat, msdos)
// and exFAT. (HFS+, NTFS and SMB shares can be either, and are not taken for folding.)
constexpr std::array<std::uint32_t, 2> kFoldingFileSystems = {0x4d44, 0x2011bab0};
// File systems where a folder may be casefolded one by one (chattr +F): ext4, f2fs, tmpfs,
// bcachefs.
constexpr std::array<std::uint32_t, 4> kCasefoldingFileSystems = {0xef53, 0xf2f52010, 0x01021994,
                                                                  0xca451a4e};
#ifndef FS_CASEFOLD_FL
constexpr int kCasefoldFlag = 0x40000000;
#else
constexpr int kCasefoldFlag = FS_CASEFOLD_FL;
#endif

bool folderFoldsCase(const std::string& folder) {
    struct statfs system {};
    if (::statfs(folder.c_str(), &system) != 0) {
        return false;
    }
    const auto kind = static_cast<std::uint32_t>(system.f_type);
    if (std::find(kFoldingFileSystems.begin(), kFoldingFileSystems.end(), kind) !=
        kFoldingFileSystems.end()) {
        return true;
    }
    if (std::find(kCasefoldingFileSystems.begin(), kCasefoldingFileSystems.end(), kind) ==
        kCasefoldingFileSystems.end()) {
        return false;
    }
    // Opening a folder has no effect of its own.
    const int descriptor = retryOnInterrupt(
        [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK); });
    if (descriptor < 0) {
        return false;
    }
    int flags = 0;  // the kernel writes an int, whatever the request's type says
    const bool casefolded =
        ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 && (flags & kCasefoldFlag) != 0;
    ::close(descriptor);
    return casefolded;
}
#else
bool folderFoldsCase(const std::string&) {
    return false;  // told by the file system's kind, known here only on Linux
}
#endif

class PosixFileSystem final : public FileSystem {
public:
    OpenedFile createOrReplace(const std::string& path) override {
        return openHeld(path, Opening::createOrEmpty);
    }
    OpenedFile openExisting(const std::string& path) override {
        return openHeld(path, Opening::existingForWriting);
    }
    OpenedFile openForReading(const std::string& path) override {
        return openHeld(path, Opening::existingForReading);
    }
    NameLookup lookUp(const std::string& path) override {
        if (path.find('\0') != std::string::npos) {
            return {};
        }
        return lookUpPath(path);
    }
    NameLookup lookUpInTurn(const std::string& path, FolderSeen& lastFolder) override {
        if (path.find('\0') != std::string::npos) {
            return {};
        }
        return lookUpPath(path, nullptr, &lastFolder);
    }
    bool namesFoldCase(const std::string& path) override {
        std::string folder;
        return path.find('\0') == std::string::npos &&
               lookUpPath(path, &folder).kind == NameLookup::Kind::missing &&
               folderFoldsCase(folder);
    }
};

}  // namespace

FileSystem& platformFileSystem() {
    static PosixFileSystem fileSystem;  // holds no state
    return fileSystem;
}

}  // namespace xolrc

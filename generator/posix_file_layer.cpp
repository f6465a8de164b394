// POSIX files for the generator. "No sharing" is an exclusive, non-blocking flock
// taken on every open; a file is emptied only once the lock is held, so a file that
// another process holds is never touched. The handle keeps its own position and
// uses pread/pwrite, so positioning costs no system call.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

class PosixFile final : public File {
public:
    explicit PosixFile(int descriptor) : descriptor_(descriptor) {}
    ~PosixFile() override { close(); }

    void setKnownLength(std::uint64_t length) { length_ = length; }

    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override {
        const ssize_t count = retryOnInterrupt([&] {
            return ::pread(descriptor_, buffer.data(), buffer.size(),
                           static_cast<off_t>(position_));
        });
        if (count < 0) {
            return std::nullopt;
        }
        position_ += static_cast<std::uint64_t>(count);
        return static_cast<std::size_t>(count);
    }

    bool seek(std::uint64_t position) override {
        position_ = position;
        return true;
    }

    // The length is known from opening and kept up to date by this handle's own
    // writes; the exclusive lock keeps other writers away meanwhile.
    std::optional<std::uint64_t> length() override { return length_; }

    std::size_t write(std::span<const std::uint8_t> bytes) override {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t count = retryOnInterrupt([&] {
                return ::pwrite(descriptor_, bytes.data() + written, bytes.size() - written,
                                static_cast<off_t>(position_));
            });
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
        // Closing releases the lock. EINTR still closes the descriptor on Linux,
        // so the call is never repeated.
        const int result = ::close(descriptor_);
        descriptor_ = -1;
        return result == 0;
    }

private:
    int descriptor_;
    std::uint64_t length_ = 0;
    std::uint64_t position_ = 0;
};

// Opens the path for reading and writing, refuses anything but a regular file and
// takes the exclusive lock. O_NONBLOCK keeps a FIFO from hanging the open; it has
// no effect on regular files.
std::unique_ptr<File> openLocked(const std::string& path, int extraFlags, bool empty) {
    const int descriptor = retryOnInterrupt([&] {
        return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extraFlags, 0666);
    });
    if (descriptor < 0) {
        return nullptr;
    }
    auto file = std::make_unique<PosixFile>(descriptor);  // closes on every early return
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return nullptr;
    }
    if (retryOnInterrupt([&] { return ::flock(descriptor, LOCK_EX | LOCK_NB); }) != 0) {
        return nullptr;
    }
    auto length = static_cast<std::uint64_t>(status.st_size);
    if (empty && length > 0) {
        if (retryOnInterrupt([&] { return ::ftruncate(descriptor, 0); }) != 0) {
            return nullptr;
        }
        length = 0;
    }
    file->setKnownLength(length);
    return file;
}

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<File> createOrReplace(const std::string& path) override {
        return openLocked(path, O_CREAT, true);
    }
    std::unique_ptr<File> openExisting(const std::string& path) override {
        return openLocked(path, 0, false);
    }
};

}  // namespace

FileSystem& platformFileSystem() {
    static PosixFileSystem fileSystem;  // stateless
    return fileSystem;
}

}  // namespace xolrc

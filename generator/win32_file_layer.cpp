// Win32 files for the generator. "No sharing" is share mode 0 on CreateFileW, so no other
// handle can be had while this one is open. Paths arrive as UTF-8 and are opened as UTF-16,
// so a name the ANSI code page cannot hold still works.
#include <windows.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "file_layer.h"
#include "win32_text.h"

namespace xolrc {
namespace {

// The largest count one ReadFile or WriteFile call is given.
constexpr std::size_t kMaxChunk = std::numeric_limits<DWORD>::max();

// The path as UTF-16, or an empty text when it is empty, not valid UTF-8 or holds a zero
// (which would cut the name short).
std::wstring widePath(const std::string& path) {
    std::optional<std::wstring> wide = win32::wideFromUtf8(path);
    if (!wide || wide->find(L'\0') != std::wstring::npos) {
        return {};
    }
    return std::move(*wide);
}

class Win32File final : public File {
public:
    explicit Win32File(HANDLE handle) : handle_(handle) {}
    ~Win32File() override { close(); }

    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override {
        const auto wanted = static_cast<DWORD>(std::min(buffer.size(), kMaxChunk));
        DWORD count = 0;
        if (!::ReadFile(handle_, buffer.data(), wanted, &count, nullptr)) {
            return std::nullopt;
        }
        return count;
    }

    bool seek(std::uint64_t position) override {
        if (position > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max())) {
            return false;
        }
        LARGE_INTEGER distance;
        distance.QuadPart = static_cast<LONGLONG>(position);
        return ::SetFilePointerEx(handle_, distance, nullptr, FILE_BEGIN) != 0;
    }

    std::optional<std::uint64_t> length() override {
        LARGE_INTEGER size;
        if (!::GetFileSizeEx(handle_, &size) || size.QuadPart < 0) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(size.QuadPart);
    }

    std::size_t write(std::span<const std::uint8_t> bytes) override {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const auto wanted = static_cast<DWORD>(std::min(bytes.size() - written, kMaxChunk));
            DWORD count = 0;
            if (!::WriteFile(handle_, bytes.data() + written, wanted, &count, nullptr) ||
                count == 0) {
                break;  // full disk, quota or I/O error
            }
            written += count;
        }
        return written;
    }

    bool close() override {
        if (handle_ == INVALID_HANDLE_VALUE) {
            return true;
        }
        const BOOL closed = ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != 0;
    }

private:
    HANDLE handle_;
};

// Opens the path for reading and writing with no sharing and refuses anything but a disk
// file (devices, pipes, consoles); a folder cannot be opened this way at all.
std::unique_ptr<File> openExclusive(const std::string& path, DWORD disposition) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        return nullptr;
    }
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    auto file = std::make_unique<Win32File>(handle);  // closes on the early return below
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        return nullptr;
    }
    return file;
}

class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<File> createOrReplace(const std::string& path) override {
        return openExclusive(path, CREATE_ALWAYS);
    }
    std::unique_ptr<File> openExisting(const std::string& path) override {
        return openExclusive(path, OPEN_EXISTING);
    }
};

}  // namespace

FileSystem& platformFileSystem() {
    static Win32FileSystem fileSystem;  // stateless
    return fileSystem;
}

}  // namespace xolrc

// Win32 files for the tool. "No sharing" is share mode 0 on CreateFileW, the platform's own
// exclusivity: no other handle can be had while this one is open. Paths arrive as UTF-8 and are
// opened as UTF-16, so a name the ANSI code page cannot hold still works.
#include <windows.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "file_error.h"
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

std::string systemReason(DWORD error);

class Win32File final : public File {
public:
    explicit Win32File(HANDLE handle) : handle_(handle) {}
    ~Win32File() override { close(); }

    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) override {
        const auto wanted = static_cast<DWORD>(std::min(buffer.size(), kMaxChunk));
        DWORD count = 0;
        if (!::ReadFile(handle_, buffer.data(), wanted, &count, nullptr)) {
            lastProblem_ = systemReason(::GetLastError());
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
            if (!::WriteFile(handle_, bytes.data() + written, wanted, &count, nullptr)) {
                lastProblem_ = systemReason(::GetLastError());
                break;  // full disk, quota or I/O error
            }
            if (count == 0) {
                break;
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
        if (closed == 0) {
            lastProblem_ = systemReason(::GetLastError());
        }
        handle_ = INVALID_HANDLE_VALUE;
        return closed != 0;
    }

    std::string lastProblem() const override { return lastProblem_; }

private:
    HANDLE handle_;
    std::string lastProblem_;
};

// The system's words for an error code, without the full stop and line break it ends with.
std::string systemReason(DWORD error) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        return kHeldByAnotherProgram;
    }
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "Windows error " + std::to_string(error);
    }
    std::string reason = win32::utf8FromWideLenient(std::wstring_view(text, length));
    ::LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason;
}

// Opens the path and refuses anything but a disk file (devices, pipes, consoles); a folder
// cannot be opened this way at all. Share mode 0 for writing keeps every other handle out;
// reading shares with readers only, so a program writing the file keeps it from being read.
OpenedFile openDiskFile(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        return {nullptr, systemReason(ERROR_INVALID_NAME)};
    }
    const HANDLE handle = ::CreateFileW(wide.c_str(), access, share, nullptr, disposition,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {nullptr, systemReason(::GetLastError())};
    }
    auto file = std::make_unique<Win32File>(handle);  // closes on the early return below
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        return {nullptr, kNotARegularFile};
    }
    return {std::move(file), {}};
}

class Win32FileSystem final : public FileSystem {
public:
    OpenedFile createOrReplace(const std::string& path) override {
        return openDiskFile(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    }
    OpenedFile openExisting(const std::string& path) override {
        return openDiskFile(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
    }
    OpenedFile openForReading(const std::string& path) override {
        return openDiskFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    }
};

}  // namespace

FileSystem& platformFileSystem() {
    static Win32FileSystem fileSystem;  // stateless
    return fileSystem;
}

}  // namespace xolrc

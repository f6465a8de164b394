// Win32 files for the tool. "No sharing" is share mode 0 on CreateFileW, the platform's own
// exclusivity: no other handle can be had while this one is open. Paths arrive as UTF-8 and are
// opened as UTF-16, so a name the ANSI code page cannot hold still works.
//
// What the path names is decided before any open, from the full path and the attributes:
// opening a device can have effects of its own (a serial line changes state, a pipe's server
// sees a client), so devices and folders are refused unopened. The open handle's type is
// checked once more, for a path changed in between.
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
    Win32File(HANDLE handle, FileIdentity identity) : handle_(handle), identity_(identity) {}
    ~Win32File() override { close(); }

    FileIdentity identity() const override { return identity_; }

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
    FileIdentity identity_;
};

// The system's words for an error code, in the user's language, as a file error carries them.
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
    const std::string words = win32::utf8FromWideLenient(std::wstring_view(text, length));
    ::LocalFree(text);
    return systemReasonText(words);
}

// A handle closed when the object goes, until it is handed on.
class HandleOwner {
public:
    explicit HandleOwner(HANDLE handle) : handle_(handle) {}
    ~HandleOwner() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;

    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

bool startsWith(std::wstring_view text, std::wstring_view start) {
    return text.substr(0, start.size()) == start;
}

bool isDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Whether a full path is in a device namespace, not on a drive or a share: \\.\NUL,
// \\.\COM1, \\.\pipe\name, \\.\PhysicalDrive0, \\?\GLOBALROOT\Device\... The DOS device
// names (NUL, CON, COM1, ..., also as the last part of a longer path where the system still
// maps them) come out of GetFullPathNameW as \\.\NAME. A drive (\\.\C:\..., \\?\C:\...) or
// a share (\\?\UNC\...) named through the namespace is a path to files like any other.
bool isDeviceNamespacePath(std::wstring_view full) {
    if (!startsWith(full, L"\\\\.\\") && !startsWith(full, L"\\\\?\\")) {
        return false;
    }
    const std::wstring_view rest = full.substr(4);
    const bool onDrive =
        rest.size() >= 3 && isDriveLetter(rest[0]) && rest[1] == L':' && rest[2] == L'\\';
    const bool onShare = full[2] == L'?' && startsWith(rest, L"UNC\\");
    return !onDrive && !onShare;
}

// Whether the path names something that is surely no disk file, found without opening it: a
// device, or a folder. A path whose attributes cannot be read (one that does not exist yet,
// among others) is left to the open, which gives the system's reason.
std::optional<std::wstring> fullPathOf(const std::wstring& wide) {
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return std::nullopt;
    }
    full.resize(length);
    return full;
}

bool isKnownNoDiskFile(const std::wstring& wide) {
    const std::optional<std::wstring> fullPath = fullPathOf(wide);
    if (!fullPath) {
        return false;
    }
    const std::wstring& full = *fullPath;
    if (isDeviceNamespacePath(full)) {
        return true;
    }
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

// Opens the path and refuses anything but a disk file (devices, pipes, consoles, folders),
// first on its name and attributes and then on the open handle's type. Share mode 0 for
// writing keeps every other handle out; reading shares with readers only, so a program
// writing the file keeps it from being read.
OpenedFile openDiskFile(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        return {nullptr, systemReason(ERROR_INVALID_NAME)};
    }
    if (isKnownNoDiskFile(wide)) {
        return {nullptr, kNotARegularFile};
    }
    HandleOwner handle(::CreateFileW(wide.c_str(), access, share, nullptr, disposition,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) {
        return {nullptr, systemReason(::GetLastError())};
    }
    if (::GetFileType(handle.get()) != FILE_TYPE_DISK) {
        return {nullptr, kNotARegularFile};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle.get(), &information)) {
        return {nullptr, systemReason(::GetLastError())};
    }
    const FileIdentity identity{
        information.dwVolumeSerialNumber,
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
    return {std::make_unique<Win32File>(handle.release(), identity), {}};
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& information) {
    return {information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// Which file or folder the full path is, from a handle that asks for no access to its data
// (so it neither conflicts with another program's share mode nor touches the file), opened
// with backup semantics so that a folder opens too.
std::optional<FileIdentity> identityOfPath(const std::wstring& full) {
    const HandleOwner handle(
        ::CreateFileW(full.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle.get() == INVALID_HANDLE_VALUE ||
        !::GetFileInformationByHandle(handle.get(), &information)) {
        return std::nullopt;
    }
    return identityOf(information);
}

// A name as the folder compares names: NTFS and FAT match names in any letter case, by an
// upper-case table of Unicode's; the invariant upper case is the closest the API gives.
std::optional<std::string> comparedName(const std::wstring& name) {
    std::wstring upper(name.size(), L'\0');
    if (!name.empty() &&
        ::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, name.c_str(),
                       static_cast<int>(name.size()), upper.data(),
                       static_cast<int>(upper.size())) != static_cast<int>(name.size())) {
        return std::nullopt;
    }
    return win32::utf8FromWide(upper);
}

// What the path reaches. The full path takes away what the system takes away (".", "..",
// a trailing dot or space, "/" for "\\"); a \\?\ or \\.\ path to a drive and a second
// drive letter on one folder reach the same file or folder, whose volume and file index tell.
NameLookup lookUpPath(const std::string& path) {
    const std::wstring wide = widePath(path);
    const std::optional<std::wstring> full = wide.empty() ? std::nullopt : fullPathOf(wide);
    if (!full) {
        return {};
    }
    if (isDeviceNamespacePath(*full)) {
        return {NameLookup::Kind::otherKind, {}, {}, {}};
    }
    const DWORD attributes = ::GetFileAttributesW(full->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
            return {NameLookup::Kind::otherKind, {}, {}, {}};
        }
        const std::optional<FileIdentity> identity = identityOfPath(*full);
        if (!identity) {
            return {};
        }
        return {(attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? NameLookup::Kind::folder
                                                             : NameLookup::Kind::regularFile,
                *identity,
                {},
                {}};
    }
    if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
        return {};
    }
    const std::size_t slash = full->rfind(L'\\');
    if (slash == std::wstring::npos || slash + 1 == full->size()) {
        return {};
    }
    std::wstring folder = full->substr(0, slash);
    if (!folder.empty() && folder.back() == L':') {
        folder += L'\\';  // the root of a drive
    }
    const std::optional<FileIdentity> identity = identityOfPath(folder);
    std::optional<std::string> name = comparedName(full->substr(slash + 1));
    if (!identity || !name) {
        return {};
    }
    return {NameLookup::Kind::missing, *identity, std::move(*name), {}};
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
    NameLookup lookUp(const std::string& path) override { return lookUpPath(path); }
};

}  // namespace

FileSystem& platformFileSystem() {
    static Win32FileSystem fileSystem;  // stateless
    return fileSystem;
}

}  // namespace xolrc

// Another program for the Win32 file-layer tests: it puts a file of its own in the place of a
// name, as a program racing the tool between its two steps would, and exits 0 once the name
// leads to that file. Usage: xolrc_swap_in_other_file symlink|hardlink|rename OTHER NAME
//   symlink   the name is removed and made a symbolic link to OTHER
//   hardlink  the name is removed and made a second name of OTHER
//   rename    OTHER is renamed over the name
// Wine's CreateSymbolicLinkW reports success and makes nothing; under Wine the link is made
// on the Unix side instead, by ln started as a native program.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

struct Identity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const Identity&) const = default;
};

// Which file the name leads to now, following links.
std::optional<Identity> identityOf(const std::wstring& name) {
    const HANDLE handle = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL known = ::GetFileInformationByHandle(handle, &information);
    ::CloseHandle(handle);
    if (!known) {
        return std::nullopt;
    }
    return Identity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                    information.nFileIndexLow};
}

std::wstring fullPath(const std::wstring& name) {
    wchar_t full[MAX_PATH * 4];
    const DWORD length = ::GetFullPathNameW(name.c_str(), MAX_PATH * 4, full, nullptr);
    return length == 0 || length >= MAX_PATH * 4 ? name : std::wstring(full, length);
}

// Under Wine: the Unix path of a Windows path, and the Windows path of a Unix one.
using UnixFileName = char*(CDECL*)(const wchar_t*);
using DosFileName = wchar_t*(CDECL*)(const char*);

// A function of kernel32 that not every system has, or null.
template <typename Function>
Function kernelFunction(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name)));
}

std::wstring quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

std::wstring wideFromUnix(const char* text) {
    std::wstring wide;
    for (const char* c = text; *c != '\0'; ++c) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));  // ASCII paths only
    }
    return wide;
}

// Makes the Unix symbolic link with ln, started as a native program (Wine gives no handle
// to wait on), and waits until the name leads to the other file.
bool linkOnTheUnixSide(const std::wstring& other, const std::wstring& name, const Identity& want) {
    const auto unixName = kernelFunction<UnixFileName>("wine_get_unix_file_name");
    const auto dosName = kernelFunction<DosFileName>("wine_get_dos_file_name");
    if (unixName == nullptr || dosName == nullptr) {
        std::fputs("symbolic links cannot be made here\n", stderr);
        return false;
    }
    char* const unixOther = unixName(fullPath(other).c_str());
    char* const unixLink = unixName(fullPath(name).c_str());
    wchar_t* const ln = dosName("/bin/ln");
    if (unixOther == nullptr || unixLink == nullptr || ln == nullptr) {
        std::fputs("no Unix paths for the link\n", stderr);
        return false;
    }
    std::wstring commandLine = quoted(ln) + L" -s " + quoted(wideFromUnix(unixOther)) + L" " +
                               quoted(wideFromUnix(unixLink));
    const HANDLE heap = ::GetProcessHeap();
    ::HeapFree(heap, 0, unixOther);
    ::HeapFree(heap, 0, unixLink);
    ::HeapFree(heap, 0, ln);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        std::fprintf(stderr, "cannot start ln: error %lu\n", ::GetLastError());
        return false;
    }
    if (process.hProcess != nullptr) {
        ::WaitForSingleObject(process.hProcess, 30000);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    for (int waited = 0; waited < 30000; waited += 10) {
        if (identityOf(name) == want) {
            return true;
        }
        ::Sleep(10);
    }
    std::fputs("the link did not come\n", stderr);
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: xolrc_swap_in_other_file symlink|hardlink|rename OTHER NAME\n", stderr);
        return 64;
    }
    const std::wstring how = argv[1];
    const std::wstring other = argv[2];
    const std::wstring name = argv[3];
    const std::optional<Identity> want = identityOf(other);
    if (!want) {
        std::fputs("the other file cannot be opened\n", stderr);
        return 1;
    }
    if (how == L"rename") {
        if (!::MoveFileExW(other.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            std::fprintf(stderr, "MoveFileExW: error %lu\n", ::GetLastError());
            return 1;
        }
    } else if (how == L"hardlink" || how == L"symlink") {
        if (!::DeleteFileW(name.c_str())) {
            std::fprintf(stderr, "DeleteFileW: error %lu\n", ::GetLastError());
            return 1;
        }
        if (how == L"hardlink") {
            if (!::CreateHardLinkW(name.c_str(), other.c_str(), nullptr)) {
                std::fprintf(stderr, "CreateHardLinkW: error %lu\n", ::GetLastError());
                return 1;
            }
        } else {
            // Looked up, as Windows XP has no symbolic links.
            using CreateLink = BOOLEAN(WINAPI*)(const wchar_t*, const wchar_t*, DWORD);
            const auto createLink = kernelFunction<CreateLink>("CreateSymbolicLinkW");
            constexpr DWORD kWithoutPrivilege = 0x2;  // ALLOW_UNPRIVILEGED_CREATE
            const bool made = createLink != nullptr &&
                              createLink(name.c_str(), fullPath(other).c_str(), kWithoutPrivilege);
            if ((!made || identityOf(name) != want) && !linkOnTheUnixSide(other, name, *want)) {
                return 1;
            }
        }
    } else {
        std::fputs("unknown way of swapping\n", stderr);
        return 64;
    }
    if (identityOf(name) != want) {
        std::fputs("the name does not lead to the other file\n", stderr);
        return 1;
    }
    return 0;
}

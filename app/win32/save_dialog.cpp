// GetSaveFileNameW, from comdlg32 loaded at the first dialog, with an Explorer-style hook
// that places the dialog when it has opened and refuses a name too long for the buffer.
#include "save_dialog.h"

#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "callback_guard.h"
#include "dialog_placement.h"
#include "error_text.h"
#include "file_error.h"
#include "win32_text.h"

namespace xolrc::win32 {
namespace {

// Moves the dialog, keeping its size, to the place the placement rule gives on the monitor
// that shows its owner, the main window.
void placeOnOwnersMonitor(HWND dialog) {
    const HWND owner = ::GetWindow(dialog, GW_OWNER);
    const HMONITOR monitor =
        ::MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT frame{};
    if (!::GetMonitorInfoW(monitor, &info) || !::GetWindowRect(dialog, &frame)) {
        return;
    }
    const RECT& area = info.rcMonitor;
    const ScreenPoint place =
        saveDialogPosition({area.left, area.top, area.right - area.left, area.bottom - area.top},
                           frame.right - frame.left, frame.bottom - frame.top);
    ::SetWindowPos(dialog, nullptr, place.left, place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

constexpr UINT_PTR kPlaceOnShowingId = 0x5844;

// The file dialog may still change its size after CDN_INITDONE: it comes back at the size the
// user dragged it to last time. So it is placed again, for its final size, just before it is
// first shown; after that the place is the user's.
LRESULT CALLBACK placeOnShowing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) noexcept {
    if (message == WM_SHOWWINDOW && wParam != 0) {
        guardCallback(0, [&] {
            placeOnOwnersMonitor(dialog);
            return 0;
        });
        ::RemoveWindowSubclass(dialog, placeOnShowing, kPlaceOnShowingId);
    } else if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(dialog, placeOnShowing, kPlaceOnShowingId);
    }
    return ::DefSubclassProc(dialog, message, wParam, lParam);
}

// What the dialog's name buffer takes, for the check of a confirmed name.
struct NameLimit {
    std::size_t capacity;
    const std::wstring* defaultExtension;
};

constexpr UINT_PTR kRefuseLongNamesId = 0x5846;
constexpr int kNameComboId = 0x47C;  // cmb13, the Explorer-style dialog's name box
constexpr int kNameEditId = 0x480;   // edt1, where a template keeps the old name box

std::wstring windowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

// The folder the dialog shows, or empty when it shows no folder of the file system.
std::wstring folderOf(HWND dialog) {
    std::vector<wchar_t> folder(32768, L'\0');
    const LRESULT length = ::SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(),
                                          reinterpret_cast<LPARAM>(folder.data()));
    if (length <= 0) {
        return {};
    }
    return std::wstring(folder.data());
}

// True when the name in the dialog's name box, as it would be confirmed, does not fit.
bool confirmedNameTooLong(HWND dialog, const NameLimit& limit) {
    HWND nameBox = ::GetDlgItem(dialog, kNameComboId);
    if (nameBox == nullptr) {
        nameBox = ::GetDlgItem(dialog, kNameEditId);
    }
    if (nameBox == nullptr) {
        return false;
    }
    const std::size_t length =
        confirmedNameLength(windowText(nameBox), folderOf(dialog), *limit.defaultExtension);
    return length + 1 > limit.capacity;
}

// A name that would not fit the buffer never reaches the dialog's own handling: the system
// would fail the dialog with FNERR_BUFFERTOOSMALL, and Wine's dialog copies such a name into
// a buffer of MAX_PATH characters of its own and overruns it. It is refused over the
// dialog, which stays open with the name for the user to shorten.
LRESULT CALLBACK refuseLongNames(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) noexcept {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        const bool refused = guardCallback(false, [&] {
            if (!confirmedNameTooLong(dialog, *reinterpret_cast<const NameLimit*>(data))) {
                return false;
            }
            ::MessageBoxW(dialog, wideFromUtf8Lenient(nameTooLongText()).c_str(),
                          windowText(dialog).c_str(), MB_OK | MB_ICONWARNING);
            return true;
        });
        if (refused) {
            return 0;
        }
    } else if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(dialog, refuseLongNames, kRefuseLongNamesId);
    }
    return ::DefSubclassProc(dialog, message, wParam, lParam);
}

// The hook's dialog is a child of the file dialog. CDN_INITDONE comes once the file dialog has
// its controls; the dialog is placed then, and again when it is shown.
UINT_PTR CALLBACK placementHook(HWND hookDialog, UINT message, WPARAM, LPARAM lParam) noexcept {
    if (message == WM_INITDIALOG) {
        const HWND dialog = ::GetParent(hookDialog);
        ::SetWindowSubclass(dialog, placeOnShowing, kPlaceOnShowingId, 0);
        const auto* request = reinterpret_cast<const OPENFILENAMEW*>(lParam);
        ::SetWindowSubclass(dialog, refuseLongNames, kRefuseLongNamesId,
                            static_cast<DWORD_PTR>(request->lCustData));
    } else if (message == WM_NOTIFY) {
        const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
        if (notify->hdr.code == CDN_INITDONE) {
            guardCallback(0, [&] {
                placeOnOwnersMonitor(::GetParent(hookDialog));
                return 0;
            });
        }
    }
    return 0;
}

using GetSaveFileNameFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
using CommDlgExtendedErrorFunction = DWORD(WINAPI*)();

struct CommonDialogs {
    GetSaveFileNameFunction getSaveFileName;
    CommDlgExtendedErrorFunction extendedError;
};

// The system's words for an error code, as a message shows them.
std::string systemWords(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "Windows error " + std::to_string(error);
    }
    std::string words = utf8FromWideLenient(std::wstring_view(text, length));
    ::LocalFree(text);
    return systemReasonText(words);
}

// comdlg32 from the system folder, loaded at the first dialog; once loaded it stays, as
// system DLLs do (the shell it brings keeps windows and threads of its own).
CommonDialogs commonDialogs() {
    HMODULE library = ::GetModuleHandleW(L"comdlg32.dll");
    if (library == nullptr) {
        wchar_t folder[MAX_PATH] = {};
        const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            library = ::LoadLibraryW((std::wstring(folder, length) + L"\\comdlg32.dll").c_str());
        }
    }
    CommonDialogs dialogs{};
    if (library != nullptr) {
        dialogs.getSaveFileName = reinterpret_cast<GetSaveFileNameFunction>(
            reinterpret_cast<void*>(::GetProcAddress(library, "GetSaveFileNameW")));
        dialogs.extendedError = reinterpret_cast<CommDlgExtendedErrorFunction>(
            reinterpret_cast<void*>(::GetProcAddress(library, "CommDlgExtendedError")));
    }
    if (dialogs.getSaveFileName == nullptr || dialogs.extendedError == nullptr) {
        throw SaveDialogError("Cannot show the save dialog: " + systemWords(::GetLastError()));
    }
    return dialogs;
}

// What the dialog failed with, in the system's words where it has them.
std::string dialogErrorText(DWORD error) {
    switch (error) {
        case FNERR_BUFFERTOOSMALL:
            return nameTooLongText();
        case FNERR_INVALIDFILENAME:
            return systemWords(ERROR_INVALID_NAME);
        case CDERR_MEMALLOCFAILURE:
        case CDERR_MEMLOCKFAILURE:
        case FNERR_SUBCLASSFAILURE:
            return systemWords(ERROR_NOT_ENOUGH_MEMORY);
        default: {
            // In hexadecimal, as cderr.h writes the codes: four digits, eight past 16 bits.
            std::string code;
            for (int shift = error > 0xFFFF ? 28 : 12; shift >= 0; shift -= 4) {
                code += "0123456789ABCDEF"[(error >> shift) & 0xF];
            }
            return "Cannot show the save dialog: common dialog error 0x" + code;
        }
    }
}

// The dialog's answer: the chosen name, nullopt when cancelled, or the error it failed with.
struct DialogAnswer {
    std::optional<std::wstring> name;
    DWORD error = 0;
};

DialogAnswer runDialog(const CommonDialogs& dialogs, const SaveDialog& settings, HWND owner,
                       const std::wstring& initialName) {
    std::vector<wchar_t> name(std::max<std::size_t>(settings.nameCapacity, 1), L'\0');
    initialName.copy(name.data(), name.size() - 1);
    const NameLimit limit{settings.nameCapacity, &settings.defaultExtension};

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = settings.filter.empty() ? nullptr : settings.filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = name.data();
    request.nMaxFile = static_cast<DWORD>(name.size());
    request.lpstrInitialDir = nullptr;  // the system's choice
    request.lpstrTitle = nullptr;       // the system's "Save As"
    request.Flags = settings.options | OFN_EXPLORER | OFN_ENABLEHOOK;
    request.lpstrDefExt =
        settings.defaultExtension.empty() ? nullptr : settings.defaultExtension.c_str();
    request.lpfnHook = placementHook;
    request.lCustData = reinterpret_cast<LPARAM>(&limit);

    if (!dialogs.getSaveFileName(&request)) {
        return {std::nullopt, dialogs.extendedError()};
    }
    return {std::wstring(name.data()), 0};
}

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool isDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

std::wstring fitNameBuffer(std::wstring path, std::size_t capacity) {
    const std::size_t maxLength = capacity > 0 ? capacity - 1 : 0;
    if (path.size() > maxLength) {
        path.resize(maxLength);
        if (!path.empty() && path.back() >= 0xD800 && path.back() <= 0xDBFF) {
            path.pop_back();
        }
    }
    return path;
}

std::size_t confirmedNameLength(std::wstring_view typed, std::wstring_view folder,
                                std::wstring_view defaultExtension) {
    const bool onDrive = typed.size() >= 2 && isDriveLetter(typed[0]) && typed[1] == L':';
    const bool fromRoot = !typed.empty() && isSeparator(typed[0]);
    const bool onShare = fromRoot && typed.size() >= 2 && isSeparator(typed[1]);
    std::size_t length = typed.size();
    if (onShare || (onDrive && typed.size() >= 3 && isSeparator(typed[2]))) {
        // a full path: as typed
    } else if (fromRoot && folder.size() >= 2 && isDriveLetter(folder[0]) && folder[1] == L':') {
        length += 2;  // on the folder's drive
    } else if (!folder.empty()) {
        // In the folder (or, for "\name" or "C:name" elsewhere, at most that long).
        length += folder.size() + (isSeparator(folder.back()) ? 0 : 1);
    }
    const std::size_t lastPart = typed.find_last_of(L"\\/");
    const std::wstring_view name =
        lastPart == std::wstring_view::npos ? typed : typed.substr(lastPart + 1);
    if (!defaultExtension.empty() && name.find(L'.') == std::wstring_view::npos) {
        length += 1 + defaultExtension.size();
    }
    return length;
}

std::string nameTooLongText() {
    return errorBoxText(systemWords(ERROR_FILENAME_EXCED_RANGE));
}

std::optional<std::string> SaveDialog::execute(HWND owner, const std::string& initialPath) const {
    const CommonDialogs dialogs = commonDialogs();
    const std::wstring initialName = fitNameBuffer(wideFromUtf8Lenient(initialPath), nameCapacity);
    DialogAnswer answer = runDialog(dialogs, *this, owner, initialName);
    if (!answer.name && !initialName.empty() && answer.error == FNERR_INVALIDFILENAME) {
        // A remembered name the dialog will not start with (cut to the buffer, say) must not
        // keep the dialog from opening at all.
        answer = runDialog(dialogs, *this, owner, std::wstring());
    }
    if (!answer.name) {
        if (answer.error != 0) {
            throw SaveDialogError(dialogErrorText(answer.error));
        }
        return std::nullopt;  // cancelled
    }
    std::optional<std::string> chosen = utf8FromWide(*answer.name);
    if (!chosen) {
        // Half a surrogate pair: no name the file layer could open as chosen.
        throw SaveDialogError(systemWords(ERROR_INVALID_NAME));
    }
    return chosen;
}

}  // namespace xolrc::win32

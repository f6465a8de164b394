// GetSaveFileNameW with an Explorer-style hook that places the dialog when it has opened.
#include "save_dialog.h"

#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>

#include <array>

#include "callback_guard.h"
#include "dialog_placement.h"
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

// The hook's dialog is a child of the file dialog. CDN_INITDONE comes once the file dialog has
// its controls; the dialog is placed then, and again when it is shown.
UINT_PTR CALLBACK placementHook(HWND hookDialog, UINT message, WPARAM, LPARAM lParam) noexcept {
    if (message == WM_INITDIALOG) {
        ::SetWindowSubclass(::GetParent(hookDialog), placeOnShowing, kPlaceOnShowingId, 0);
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

std::optional<std::string> runDialog(const SaveDialog& settings, HWND owner,
                                     const std::wstring& initialName) {
    std::array<wchar_t, kSaveDialogNameCapacity> name{};
    initialName.copy(name.data(), name.size() - 1);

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

    if (!::GetSaveFileNameW(&request)) {
        return std::nullopt;
    }
    return utf8FromWide(name.data());
}

}  // namespace

std::wstring fitNameBuffer(std::wstring path) {
    constexpr std::size_t kMaxLength = kSaveDialogNameCapacity - 1;
    if (path.size() > kMaxLength) {
        path.resize(kMaxLength);
        if (path.back() >= 0xD800 && path.back() <= 0xDBFF) {
            path.pop_back();
        }
    }
    return path;
}

std::optional<std::string> SaveDialog::execute(HWND owner, const std::string& initialPath) const {
    const std::wstring initialName = fitNameBuffer(wideFromUtf8Lenient(initialPath));
    std::optional<std::string> chosen = runDialog(*this, owner, initialName);
    if (!chosen && !initialName.empty() && ::CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
        // A remembered name the dialog will not start with (cut to the buffer, say) must not
        // keep the dialog from opening at all.
        chosen = runDialog(*this, owner, std::wstring());
    }
    return chosen;
}

}  // namespace xolrc::win32

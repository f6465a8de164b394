// MessageBoxW for errors, with the main window disabled while it is up: the box's owner is the
// application window, which does not disable the main window by itself.
#include "error_box.h"

#include "xolrc_version.h"

namespace xolrc::win32 {

void showErrorBox(HWND applicationWindow, HWND mainWindow, const std::wstring& text) {
    const bool disableMain = mainWindow != nullptr && ::IsWindowEnabled(mainWindow);
    if (disableMain) {
        ::EnableWindow(mainWindow, FALSE);
    }
    ::MessageBoxW(applicationWindow, text.c_str(), L"" XOLRC_APPLICATION_TITLE,
                  MB_ICONERROR | MB_OK);
    if (disableMain) {
        ::EnableWindow(mainWindow, TRUE);
        // The box gave the activation back to its owner, the application window, or, when
        // that did not take it, to some other program; the user is with this one.
        if (::IsWindowVisible(mainWindow)) {
            ::SetForegroundWindow(mainWindow);
        }
    }
}

}  // namespace xolrc::win32

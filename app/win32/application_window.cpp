// The application window. It has no size, so it is never seen; minimising the main window
// minimises it instead, and Windows' taskbar button then restores it and the main window.
#include "application_window.h"

#include <stdexcept>

#include "callback_guard.h"
#include "form_control_ids.h"
#include "private_messages.h"
#include "resource_ids.h"
#include "window_class.h"
#include "xolrc_version.h"

namespace xolrc::win32 {
namespace {

HICON loadIcon(HINSTANCE instance, int sizeMetricX, int sizeMetricY) {
    return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(XOLRC_ICON_ID), IMAGE_ICON,
                                           ::GetSystemMetrics(sizeMetricX),
                                           ::GetSystemMetrics(sizeMetricY), LR_SHARED));
}

bool isMinimizeRequest(int showCommand) {
    return showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE ||
           showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_FORCEMINIMIZE;
}

}  // namespace

ApplicationWindow::ApplicationWindow(HINSTANCE instance)
    : instance_(instance),
      icon_(loadIcon(instance, SM_CXICON, SM_CYICON)),
      smallIcon_(loadIcon(instance, SM_CXSMICON, SM_CYSMICON)) {
    registerWindowClass({kApplicationWindowClass, forwardToOwner<ApplicationWindow>, instance,
                         icon_, smallIcon_, nullptr});
    // Placed at the centre of the primary monitor, so boxes it owns open there.
    const int centreX = ::GetSystemMetrics(SM_CXSCREEN) / 2;
    const int centreY = ::GetSystemMetrics(SM_CYSCREEN) / 2;
    const HWND window =
        ::CreateWindowExW(WS_EX_APPWINDOW, kApplicationWindowClass, L"" XOLRC_APPLICATION_TITLE,
                          WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                          centreX, centreY, 0, 0, nullptr, nullptr, instance, this);
    if (window == nullptr) {
        throw std::runtime_error("cannot create the application window");
    }
    window_.adopt(window);
}

void ApplicationWindow::showMainWindow(int showCommand) {
    if (isMinimizeRequest(showCommand)) {
        showMainWindowOnRestore_ = true;
        ::ShowWindow(handle(), SW_SHOWMINNOACTIVE);
        return;
    }
    ::ShowWindow(handle(), SW_SHOWNOACTIVATE);
    ::ShowWindow(mainWindow_, showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    ::SetForegroundWindow(mainWindow_);
}

void ApplicationWindow::minimize() {
    ::ShowWindow(handle(), SW_MINIMIZE);
}

int ApplicationWindow::run() {
    MSG message{};
    for (;;) {
        const BOOL received = ::GetMessageW(&message, nullptr, 0, 0);
        if (received == 0) {
            return static_cast<int>(message.wParam);
        }
        if (received == -1) {
            return 1;
        }
        // Tab, select-all on entering a field, Enter and Space on the focused button.
        if (mainWindow_ != nullptr && ::IsDialogMessageW(mainWindow_, &message)) {
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Activation belongs to the main window, or, while it is disabled, to the modal box over it.
void ApplicationWindow::activateMainWindow() {
    if (mainWindow_ == nullptr || !::IsWindowVisible(mainWindow_)) {
        return;
    }
    HWND target = mainWindow_;
    if (!::IsWindowEnabled(mainWindow_)) {
        target = ::GetLastActivePopup(mainWindow_);
        if (target == mainWindow_ || !::IsWindowEnabled(target)) {
            return;
        }
    }
    ::SetActiveWindow(target);
}

LRESULT ApplicationWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                if (mainWindow_ != nullptr && ::IsWindowVisible(mainWindow_)) {
                    showMainWindowOnRestore_ = true;
                    ::ShowWindow(mainWindow_, SW_HIDE);
                }
            } else if (showMainWindowOnRestore_ && mainWindow_ != nullptr) {
                showMainWindowOnRestore_ = false;
                ::ShowWindow(mainWindow_, SW_SHOW);
                activateMainWindow();
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
                ::PostMessageW(window, kPassActivation, 0, 0);
            }
            return 0;
        case kPassActivation:
            if (::GetActiveWindow() == window) {
                activateMainWindow();
            }
            return 0;
        case WM_CLOSE:
            // Closing from the taskbar closes the main window, unless a modal box is up over it.
            if (mainWindow_ != nullptr && ::IsWindowEnabled(mainWindow_)) {
                ::PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
            } else {
                activateMainWindow();
            }
            return 0;
        case WM_NCDESTROY:
            window_.forget();
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace xolrc::win32

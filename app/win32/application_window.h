// The application object's hidden window: titled with the application title, it carries the
// tool's taskbar button and owns the main window, which therefore has none of its own.
#pragma once

#include <windows.h>

#include "owned_handles.h"

namespace xolrc::win32 {

class ApplicationWindow {
public:
    explicit ApplicationWindow(HINSTANCE instance);
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND handle() const { return window_.get(); }
    HINSTANCE instance() const { return instance_; }
    // The application icon (large and small), or nullptr when the program has none.
    HICON icon() const { return icon_; }
    HICON smallIcon() const { return smallIcon_; }

    // The window this one stands for on the taskbar; it must be owned by this window.
    void setMainWindow(HWND mainWindow) { mainWindow_ = mainWindow; }
    // Shows the main window as the start-up request asks: maximised, minimised without
    // activation (the main window then appears on restore), or as designed.
    void showMainWindow(int showCommand);
    // Minimises the application: the taskbar button stays, the main window is hidden until
    // the application is restored.
    void minimize();

    // The message loop, with the dialog manager for the main window's keyboard interface.
    // Runs until WM_QUIT; gives its exit code.
    int run();

    // Called by the window procedure only.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void activateMainWindow();

    HINSTANCE instance_;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HWND mainWindow_ = nullptr;
    // Set while the application is minimised with the main window hidden on its account.
    bool showMainWindowOnRestore_ = false;
    UniqueWindow window_;
};

}  // namespace xolrc::win32

// Registering the tool's window classes: the application window's and the main window's.
#pragma once

#include <windows.h>

namespace xolrc::win32 {

struct WindowClassDesign {
    const wchar_t* name;
    WNDPROC procedure;
    HINSTANCE instance;
    HICON icon;
    HICON smallIcon;
    HBRUSH background;  // nullptr: the window paints its own background
};

// Registers the class with the arrow cursor; a class registered before (a second window of
// the same kind in one process) is fine. Throws std::runtime_error when it cannot be done.
void registerWindowClass(const WindowClassDesign& design);

}  // namespace xolrc::win32

// The application's error box: the system's message box with an error icon, owned by the
// application window.
#pragma once

#include <windows.h>

#include <string>

namespace xolrc::win32 {

// Shows the text with the application title as caption. The main window takes no input
// while the box is up, as with any modal box, and is active again afterwards.
void showErrorBox(HWND applicationWindow, HWND mainWindow, const std::wstring& text);

}  // namespace xolrc::win32

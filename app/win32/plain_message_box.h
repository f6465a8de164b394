// The tool's own plain message box: the application title as caption, no icon, the text in
// the system's message font above one "OK".
#pragma once

#include <windows.h>

#include <string>

namespace xolrc::win32 {

// Shows the text modally over owner and returns once the box is dismissed: Enter, Esc, a
// click on "OK" or the close box. The box is centred on the monitor of the window that was
// active, or on the primary one.
void showPlainMessageBox(HINSTANCE instance, HWND owner, const std::wstring& text);

}  // namespace xolrc::win32

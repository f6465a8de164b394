// Single-line edits that take only characters the ANSI code page holds, typed or pasted.
#pragma once

#include <windows.h>

namespace xolrc::win32 {

// Subclasses the edit: a typed character, or a paste, that the ANSI code page cannot hold
// is refused with a beep. Removed again when the edit is destroyed.
bool acceptOnlyAnsiCodePage(HWND edit);

}  // namespace xolrc::win32

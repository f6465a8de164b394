// Single-line edits that take only text a run program can store, typed or pasted.
#pragma once

#include <windows.h>

namespace xolrc::win32 {

// Subclasses the edit: a typed character, or a paste, that a run program cannot store (a
// character without a byte of its own in the ANSI code page, a control character) is
// refused with a beep. Removed again when the edit is destroyed.
bool acceptOnlyAnsiCodePage(HWND edit);

}  // namespace xolrc::win32

// Letters and texts in the system's ANSI code page, converted here on their own so that the
// tests do not take the tool's own conversion as their reference.
#pragma once

#include <string>

namespace xolrc::driver {

// True when the code page holds the character as exactly one byte.
bool ansiHolds(wchar_t character);
// A non-ASCII letter the code page holds ("e" when it holds none of those tried).
wchar_t heldLetter();
// A letter the code page does not hold, or 0 when it holds all of those tried.
wchar_t refusedLetter();
// The text in the code page.
std::string ansi(const std::wstring& text);

}  // namespace xolrc::driver

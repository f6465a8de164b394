// The fields' UTF-16 texts by the core's stored-text rule (stored_text.h): on Windows,
// one byte a character in the system's ANSI code page, and no control characters.
#pragma once

#include <string>
#include <string_view>

namespace xolrc::win32 {

// True when a run program can store the whole text; false also for UTF-16 that is not
// valid (a lone surrogate, as one half of a pair typed alone).
bool isStorableText(std::wstring_view text);
// Whether an edit takes a typed character (WM_CHAR). Characters below U+0020 arrive for
// editing keys (Backspace, Ctrl+C, Ctrl+V, ...), which the edit carries out and never
// inserts; every other character is text and has to be storable (Ctrl+Backspace sends
// DEL, which an edit would insert).
bool acceptsTypedCharacter(wchar_t character);
// The text's stored bytes; throws TextConversionError naming what cannot be stored.
std::string storedTextFromWide(std::wstring_view text);

}  // namespace xolrc::win32

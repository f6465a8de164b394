// The fields' UTF-16 texts by the core's stored-text rule (stored_text.h): on Windows,
// one byte a character in the system's ANSI code page, and no control characters.
#pragma once

#include <string>
#include <string_view>

namespace xolrc::win32 {

// True when a run program can store the whole text; false also for UTF-16 that is not
// valid (a lone surrogate, as one half of a pair typed alone).
bool isStorableText(std::wstring_view text);
// The text's stored bytes; throws TextConversionError naming what cannot be stored.
std::string storedTextFromWide(std::wstring_view text);

}  // namespace xolrc::win32

// Single-line edits that take only text a run program can store, typed or pasted.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

namespace xolrc::win32 {

// The one check of what a field takes: whether the character (one UTF-16 unit, or a
// surrogate pair) can be stored in a run program, by the core's stored-text rule.
bool fieldHolds(std::wstring_view character);
// The first character of the text the check refuses, or nullopt when it takes them all.
std::optional<char32_t> firstRefusedCharacter(std::wstring_view text);

// Subclasses the edit: a typed character, or a paste, that the check refuses is dropped and
// the edit's balloon tip names it; a paste with any such character inserts nothing. Removed
// again when the edit is destroyed.
bool acceptOnlyAnsiCodePage(HWND edit);

}  // namespace xolrc::win32

// The system's ANSI code page, in which the fields' texts reach the generator: one byte for
// each character.
#pragma once

#include <string>
#include <string_view>

namespace xolrc::win32 {

// True when every character has a byte of its own in the ANSI code page: no default
// character, no best-fit look-alike and no character that needs two bytes.
bool ansiCodePageHolds(std::wstring_view text);
// The text in the ANSI code page; a character without a byte becomes the code page's
// default character.
std::string ansiFromWide(std::wstring_view text);

}  // namespace xolrc::win32

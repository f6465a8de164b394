// Which characters are combining marks: they print on the character before them.
#pragma once

namespace xolrc::cli {

// A code point of general category M (Mn, Mc, Me).
bool isCombiningMark(char32_t codePoint);

}  // namespace xolrc::cli

// Canonical composition, as far as the stored code pages need it: a base letter followed by
// a combining mark becomes the one precomposed character Unicode's canonical composition (NFC)
// makes of them, for the characters a Windows single-byte code page holds. Text from
// decomposed sources ("e" followed by U+0301) is then stored as the letter the code page has.
// From a small generated table (canonical_composition_table.h), with no Unicode library and
// nothing Windows XP lacks.
#pragma once

#include <optional>

namespace xolrc {

// A combining mark (general category Mn, Mc or Me): it belongs to the character before it.
bool isCombiningMark(char32_t codePoint);

// The precomposed character of the base and the mark, or nullopt when the table has none.
std::optional<char32_t> composedPair(char32_t base, char32_t mark);

}  // namespace xolrc

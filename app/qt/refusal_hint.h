// What a field says when it refuses a character: which one, and that a run program
// cannot hold it.
#pragma once

#include <QString>

namespace xolrc {

enum class RefusedEntry { typed, pasted };

// "A run program cannot hold the character “Ω” (U+03A9)."; a paste adds that nothing
// was pasted. A control character is named by its code alone.
QString refusalHint(char32_t refused, RefusedEntry entry);

}  // namespace xolrc

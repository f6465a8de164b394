// What a field says when it refuses a character, typed or in a paste: the hint's title and
// text, the same on every front-end.
#pragma once

#include <string>
#include <string_view>

namespace xolrc {

struct RefusalHint {
    std::string title;  // UTF-8
    std::string text;   // UTF-8, names the character
};

// The hint for a character the stored-text rule refuses: a code point, or a base letter with
// the combining marks after it (UTF-8), named whole. A paste that holds one inserts nothing,
// and its hint says so.
RefusalHint refusalHint(std::string_view character, bool inPaste);
RefusalHint refusalHint(char32_t character, bool inPaste);

}  // namespace xolrc

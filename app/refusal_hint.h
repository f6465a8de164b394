// What a field says when it refuses a character, typed or in a paste, or a paste that begins
// with a line break: the hint's title and text, the same on every front-end. A character is
// shown between quotes with its code where it can be drawn on its own, and named by its code
// alone where not. A tip wraps its text at spaces only (hint_wrap.h): a code such as
// "U+0009" has none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "field_input.h"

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

// The hint for a paste or a drop whose text begins with a line break: a single-line field
// takes a text up to its first line break, and that first line is empty.
RefusalHint leadingLineBreakHint();

// What a field says when the input rule turns text away (a refused character, or a paste that
// begins with a line break); nullopt when the text goes in. Every front-end shows this.
std::optional<RefusalHint> refusalHintFor(const FieldInput& input, TextEntry entry);

}  // namespace xolrc

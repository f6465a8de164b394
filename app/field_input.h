// The one rule for text that comes into a field, however it comes: typed, from an input
// method, pasted, dropped, from the context menu or through the accessibility interface.
// Everything meets the core's stored-text rule before the field changes, so a field never
// holds what the click would refuse.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "refusal_hint.h"

namespace xolrc {

// How the text comes: typed (a key or an input method's commit) or as a whole (a paste, a
// drop, an edit through the accessibility interface).
enum class TextEntry { typed, pasted };

// What the field does with the text.
struct FieldInput {
    // The first character the rule refuses, UTF-8: a code point, or a base letter with its
    // combining marks. The field then stays as it is, and says why.
    std::optional<std::string> refused;
    // The text begins with combining marks that compose with the character before the
    // insertion point: that character is replaced by the composed one.
    bool replacesPreceding = false;
    // What goes in at the insertion point, UTF-8, composed; the field's length limit then
    // holds as for any text.
    std::string insert;
};

// A text that comes as a whole is taken up to its first line break (CR or LF), as a
// single-line edit takes a paste: copying "notepad.exe" with its line end pastes the name,
// and what follows a line break is a next line that a single line has no room for.
std::string_view upToFirstLineBreak(std::string_view utf8);

// A text that comes as a whole and begins with a line break puts nothing in: the field says
// so with this hint, as it does for a refused character.
bool beginsWithLineBreak(std::string_view utf8);
RefusalHint leadingLineBreakHint();

// preceding: the character just before the insertion point (UTF-8), empty at the start of
// the field or when it is to be left alone.
FieldInput fieldInput(std::string_view preceding, std::string_view incoming, TextEntry entry);

}  // namespace xolrc

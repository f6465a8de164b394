// The refusal hint's wording: the character shown and with its code, or by code alone where
// it cannot be drawn on its own (a control, a bidirectional control, a lone combining mark, an
// unassigned code point, ...).
#include "refusal_hint.h"

#include <vector>

#include "canonical_composition.h"
#include "drawn_alone.h"
#include "stored_text.h"
#include "utf8.h"

namespace xolrc {
namespace {

// A base character that draws on its own, with marks that draw on it.
bool shownBetweenQuotes(const std::vector<char32_t>& codePoints) {
    if (codePoints.empty() || !isDrawnAlone(codePoints.front())) {
        return false;
    }
    for (std::size_t i = 1; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        if (!isDrawnAlone(c) && !isCombiningMark(c)) {
            return false;
        }
    }
    return true;
}

RefusalHint hintFor(const std::vector<char32_t>& codePoints, bool inPaste) {
    RefusalHint hint;
    hint.title = inPaste ? "Nothing pasted" : "Unacceptable character";
    std::string& text = hint.text;
    text = inPaste ? "Nothing was pasted: a" : "A";
    text += " run program cannot hold the character ";
    const bool shown = shownBetweenQuotes(codePoints);
    std::string codes;
    for (const char32_t c : codePoints) {
        codes += (codes.empty() ? "" : " ") + characterCode(c);
    }
    if (shown) {
        text += '"';
        for (const char32_t c : codePoints) {
            appendUtf8(text, c);
        }
        text += "\" (" + codes + ')';
    } else {
        text += codes;
    }
    text += '.';
    return hint;
}

}  // namespace

RefusalHint refusalHint(std::string_view character, bool inPaste) {
    std::vector<char32_t> codePoints;
    for (std::size_t offset = 0; offset < character.size();) {
        const std::optional<Utf8Sequence> next = utf8SequenceAt(character, offset);
        codePoints.push_back(next ? next->codePoint : U'\uFFFD');
        offset += next ? next->length : 1;
    }
    return hintFor(codePoints, inPaste);
}

RefusalHint refusalHint(char32_t character, bool inPaste) {
    return hintFor({character}, inPaste);
}

RefusalHint leadingLineBreakHint() {
    return {"Nothing pasted", "Nothing was pasted: the text begins with a line break."};
}

std::optional<RefusalHint> refusalHintFor(const FieldInput& input, TextEntry entry) {
    if (input.refused) {
        return refusalHint(*input.refused, entry == TextEntry::pasted);
    }
    if (input.beginsWithLineBreak) {
        return leadingLineBreakHint();
    }
    return std::nullopt;
}

}  // namespace xolrc

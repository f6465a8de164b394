// The refusal hint's wording: the character shown and with its code, or by code alone where
// it would not print (controls, surrogates, characters past Unicode).
#include "refusal_hint.h"

#include <vector>

#include "stored_text.h"
#include "utf8.h"

namespace xolrc {
namespace {

bool printable(char32_t c) {
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return !isControlCharacter(c) && !surrogate && c <= 0x10FFFF;
}

RefusalHint hintFor(const std::vector<char32_t>& codePoints, bool inPaste) {
    RefusalHint hint;
    hint.title = inPaste ? "Nothing pasted" : "Unacceptable character";
    std::string& text = hint.text;
    text = inPaste ? "Nothing was pasted: a" : "A";
    text += " run program cannot hold the character ";
    bool shown = !codePoints.empty();
    for (const char32_t c : codePoints) {
        shown = shown && printable(c);
    }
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

}  // namespace xolrc

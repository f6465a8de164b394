// The refusal hint's wording: the character shown and with its code, or by code alone where
// it would not print (controls, surrogates, characters past Unicode).
#include "refusal_hint.h"

#include "stored_text.h"
#include "utf8.h"

namespace xolrc {
namespace {

bool printable(char32_t c) {
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return !isControlCharacter(c) && !surrogate && c <= 0x10FFFF;
}

}  // namespace

RefusalHint refusalHint(char32_t character, bool inPaste) {
    RefusalHint hint;
    hint.title = inPaste ? "Nothing pasted" : "Unacceptable character";
    std::string& text = hint.text;
    text = inPaste ? "Nothing was pasted: a" : "A";
    text += " run program cannot hold the character ";
    if (printable(character)) {
        text += '"';
        appendUtf8(text, character);
        text += "\" (";
        text += characterCode(character);
        text += ')';
    } else {
        text += characterCode(character);
    }
    text += '.';
    return hint;
}

}  // namespace xolrc

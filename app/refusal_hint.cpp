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

// "U+" and at least four hexadecimal digits.
void appendCode(std::string& out, char32_t c) {
    out += "U+";
    int digits = 4;
    while (digits < 8 && (c >> (4 * digits)) != 0) {
        ++digits;
    }
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += "0123456789ABCDEF"[(c >> shift) & 0xF];
    }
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
        appendCode(text, character);
        text += ')';
    } else {
        appendCode(text, character);
    }
    text += '.';
    return hint;
}

}  // namespace xolrc

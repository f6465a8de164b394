// The refusal hint's wording: the character shown and with its code, or by code alone where
// it would not print (controls, surrogates, characters past Unicode).
#include "refusal_hint.h"

#include <cstdio>

#include "stored_text.h"
#include "utf8.h"

namespace xolrc {
namespace {

bool printable(char32_t c) {
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return !isControlCharacter(c) && !surrogate && c <= 0x10FFFF;
}

std::string characterName(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    if (!printable(c)) {
        return code;
    }
    std::string name = "\"";
    appendUtf8(name, c);
    return name + "\" (" + code + ")";
}

}  // namespace

RefusalHint refusalHint(char32_t character, bool inPaste) {
    const std::string reason =
        "run program cannot hold the character " + characterName(character) + ".";
    if (inPaste) {
        return {"Nothing pasted", "Nothing was pasted: a " + reason};
    }
    return {"Unacceptable character", "A " + reason};
}

}  // namespace xolrc

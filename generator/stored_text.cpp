// The stored-text rule over the code page the build chose.
#include "stored_text.h"

#include <cstdio>

#include "stored_code_page.h"
#include "utf8.h"

namespace xolrc {
namespace {

// Why the character cannot be stored, or an empty text when it can.
std::string refusal(char32_t codePoint) {
    if (isControlCharacter(codePoint)) {
        // Named by code only: it would not print.
        return "the control character " + characterCode(codePoint) +
               " cannot be written in a run program";
    }
    if (!storedCodePageByte(codePoint)) {
        std::string shown;
        appendUtf8(shown, codePoint);
        return "the character \"" + shown + "\" (" + characterCode(codePoint) +
               ") cannot be written in code page " + std::to_string(storedCodePageNumber());
    }
    return {};
}

}  // namespace

std::string characterCode(char32_t codePoint) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    return code;
}

bool isControlCharacter(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

bool isStorableCharacter(char32_t codePoint) {
    return !isControlCharacter(codePoint) && storedCodePageByte(codePoint).has_value();
}

std::string storedTextFromUtf8(std::string_view utf8) {
    std::string stored;
    stored.reserve(utf8.size());
    for (std::size_t offset = 0; offset < utf8.size();) {
        const char32_t codePoint = decodeUtf8(utf8, offset);
        const std::string why = refusal(codePoint);
        if (!why.empty()) {
            throw TextConversionError(why);
        }
        stored += static_cast<char>(*storedCodePageByte(codePoint));
    }
    return stored;
}

bool canBeStored(std::string_view utf8) {
    try {
        storedTextFromUtf8(utf8);
        return true;
    } catch (const TextConversionError&) {
        return false;
    }
}

std::optional<char32_t> storedCharacter(std::uint8_t byte) {
    const std::optional<char32_t> codePoint = storedCodePageCharacter(byte);
    if (!codePoint || isControlCharacter(*codePoint)) {
        return std::nullopt;
    }
    return codePoint;
}

}  // namespace xolrc

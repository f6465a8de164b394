// The stored-text rule over the code page the build chose.
#include "stored_text.h"

#include <cstdio>
#include <vector>

#include "canonical_composition.h"
#include "stored_code_page.h"
#include "utf8.h"

namespace xolrc {
namespace {

std::string utf8Of(std::u32string_view codePoints) {
    std::string text;
    for (const char32_t codePoint : codePoints) {
        appendUtf8(text, codePoint);
    }
    return text;
}

// Why the character sequence cannot be stored, or an empty text when it can.
std::string refusal(std::u32string_view sequence) {
    if (isControlCharacter(sequence.front())) {
        // Named by code only: it would not print.
        return "the control character " + characterCode(sequence.front()) +
               " cannot be written in a run program";
    }
    std::string codes;
    for (const char32_t codePoint : sequence) {
        codes += (codes.empty() ? "" : " ") + characterCode(codePoint);
    }
    return "the character \"" + utf8Of(sequence) + "\" (" + codes +
           ") cannot be written in code page " + std::to_string(storedCodePageNumber());
}

// The code points of a character sequence as stored: the base with its marks composed into
// one storable character, or else each code point on its own (a code page such as 1258 holds
// combining marks of their own); nullopt when neither can be stored.
std::optional<std::u32string> storedForm(std::u32string_view sequence) {
    char32_t composed = sequence.front();
    std::size_t used = 1;
    for (; used < sequence.size(); ++used) {
        const std::optional<char32_t> pair = composedPair(composed, sequence[used]);
        if (!pair) {
            break;
        }
        composed = *pair;
    }
    if (used == sequence.size() && isStorableCharacter(composed)) {
        return std::u32string(1, composed);
    }
    for (const char32_t codePoint : sequence) {
        if (!isStorableCharacter(codePoint)) {
            return std::nullopt;
        }
    }
    return std::u32string(sequence);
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

StoredTextReading readForStorage(std::string_view utf8) {
    std::vector<char32_t> codePoints;
    for (std::size_t offset = 0; offset < utf8.size();) {
        codePoints.push_back(decodeUtf8(utf8, offset));
    }
    StoredTextReading reading;
    reading.composed.reserve(utf8.size());
    for (std::size_t start = 0; start < codePoints.size();) {
        // A sequence: a code point and the combining marks after it. A control character
        // takes no marks: it is refused on its own.
        std::size_t end = start + 1;
        while (end < codePoints.size() && !isControlCharacter(codePoints[start]) &&
               isCombiningMark(codePoints[end])) {
            ++end;
        }
        const std::u32string_view sequence(codePoints.data() + start, end - start);
        const std::optional<std::u32string> stored = storedForm(sequence);
        if (!stored) {
            reading.refused = utf8Of(sequence);
            reading.reason = refusal(sequence);
            return reading;
        }
        reading.composed += utf8Of(*stored);
        start = end;
    }
    return reading;
}

std::string storedTextFromUtf8(std::string_view utf8) {
    const StoredTextReading reading = readForStorage(utf8);
    if (reading.refused) {
        throw TextConversionError(reading.reason);
    }
    std::string stored;
    stored.reserve(reading.composed.size());
    for (std::size_t offset = 0; offset < reading.composed.size();) {
        stored += static_cast<char>(*storedCodePageByte(decodeUtf8(reading.composed, offset)));
    }
    return stored;
}

bool canBeStored(std::string_view utf8) {
    try {
        return !readForStorage(utf8).refused;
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

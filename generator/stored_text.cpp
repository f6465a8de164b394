// The stored-text rule over the code page the build chose.
#include "stored_text.h"

#include <cstdio>
#include <span>
#include <vector>

#include "canonical_composition.h"
#include "stored_code_page.h"
#include "utf8.h"

namespace xolrc {
namespace {

using Sequence = std::span<const char32_t>;

std::string utf8Of(Sequence codePoints) {
    std::string text;
    for (const char32_t codePoint : codePoints) {
        appendUtf8(text, codePoint);
    }
    return text;
}

// Why the character sequence cannot be stored, or an empty text when it can.
std::string refusal(Sequence sequence) {
    if (isControlCharacter(sequence.front())) {
        // Named by code only: it would not print.
        return "the control character " + characterCode(sequence.front()) +
               " cannot be written in a run program";
    }
    std::string codes;
    for (const char32_t codePoint : sequence) {
        if (!codes.empty()) {
            codes += ' ';
        }
        codes += characterCode(codePoint);
    }
    return "the character \"" + utf8Of(sequence) + "\" (" + codes +
           ") cannot be written in code page " + std::to_string(storedCodePageNumber());
}

// Appends the character sequence as stored, in UTF-8: the base with its marks composed into
// one storable character, or else each code point on its own (a code page such as 1258 holds
// combining marks of their own). False when neither can be stored.
bool appendStored(Sequence sequence, std::string& out) {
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
        appendUtf8(out, composed);
        return true;
    }
    for (const char32_t codePoint : sequence) {
        if (!isStorableCharacter(codePoint)) {
            return false;
        }
    }
    out += utf8Of(sequence);
    return true;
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
        const Sequence sequence(codePoints.data() + start, end - start);
        if (!appendStored(sequence, reading.composed)) {
            reading.composed.clear();
            reading.refused = utf8Of(sequence);
            reading.reason = refusal(sequence);
            return reading;
        }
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

// Strict UTF-8 decoding and plain encoding.
#include "utf8.h"

#include <cstdint>
#include <cstdio>

#include "code_page.h"

namespace xolrc {
namespace {

[[noreturn]] void throwInvalidUtf8(std::uint8_t byte, std::size_t offset) {
    char text[80];
    std::snprintf(text, sizeof text, "invalid UTF-8: byte 0x%02X at offset %zu", byte, offset);
    throw TextConversionError(text);
}

}  // namespace

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

namespace {

// The sequence at offset, or, when it is not valid UTF-8, the offset of the byte that
// breaks it (the lead byte, or the first byte that should continue it).
struct Decoded {
    std::optional<Utf8Sequence> sequence;
    std::size_t brokenAt = 0;
};

Decoded decodeAt(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<std::uint8_t>(text[offset]);
    if (lead < 0x80) {
        return {Utf8Sequence{lead, 1}};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return {std::nullopt, offset};
    }
    if (offset + length > text.size()) {
        return {std::nullopt, offset};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[offset + i]);
        if ((next & 0xC0) != 0x80) {
            return {std::nullopt, offset + i};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return {std::nullopt, offset};
    }
    return {Utf8Sequence{codePoint, length}};
}

}  // namespace

char32_t decodeUtf8(std::string_view text, std::size_t& offset) {
    const Decoded decoded = decodeAt(text, offset);
    if (!decoded.sequence) {
        throwInvalidUtf8(static_cast<std::uint8_t>(text[decoded.brokenAt]), decoded.brokenAt);
    }
    offset += decoded.sequence->length;
    return decoded.sequence->codePoint;
}

std::optional<Utf8Sequence> utf8SequenceAt(std::string_view text, std::size_t offset) {
    return decodeAt(text, offset).sequence;
}

}  // namespace xolrc

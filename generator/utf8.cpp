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

char32_t decodeUtf8(std::string_view text, std::size_t& offset) {
    const auto lead = static_cast<std::uint8_t>(text[offset]);
    if (lead < 0x80) {
        ++offset;
        return lead;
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
        throwInvalidUtf8(lead, offset);
    }
    if (offset + length > text.size()) {
        throwInvalidUtf8(lead, offset);
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[offset + i]);
        if ((next & 0xC0) != 0x80) {
            throwInvalidUtf8(next, offset + i);
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        throwInvalidUtf8(lead, offset);
    }
    offset += length;
    return codePoint;
}

}  // namespace xolrc

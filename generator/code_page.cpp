// Windows-1252: bytes 00-7F and A0-FF are the Unicode code points of the same
// value; 80-9F hold punctuation and letters from elsewhere. The five bytes the code
// page leaves undefined (81 8D 8F 90 9D) stand for the C1 controls of their value,
// as Windows maps them, so every byte converts both ways.
#include "code_page.h"

#include <array>
#include <cstdio>

namespace xolrc {
namespace {

constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

[[noreturn]] void throwInvalidUtf8(std::uint8_t byte, std::size_t offset) {
    char text[80];
    std::snprintf(text, sizeof text, "invalid UTF-8: byte 0x%02X at offset %zu", byte, offset);
    throw TextConversionError(text);
}

[[noreturn]] void throwNotInCodePage(char32_t codePoint) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    std::string shown;
    // Control characters are named by code only; they would not print.
    if (codePoint >= 0x20 && !(codePoint >= 0x7F && codePoint < 0xA0)) {
        shown = "\"";
        appendUtf8(shown, codePoint);
        shown += "\" ";
    }
    throw TextConversionError("the character " + shown + "(" + code +
                              ") cannot be written in code page 1252");
}

// Decodes one code point at `offset` and advances it; rejects overlong forms,
// surrogates and values past U+10FFFF.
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

std::optional<std::uint8_t> cp1252FromCodePoint(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<std::uint8_t>(codePoint);
    }
    for (std::size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == codePoint) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

char32_t codePointFromCp1252(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighTable[byte - 0x80] : char32_t{byte};
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t offset = 0; offset < utf8.size();) {
        const char32_t codePoint = decodeUtf8(utf8, offset);
        const std::optional<std::uint8_t> byte = cp1252FromCodePoint(codePoint);
        if (!byte) {
            throwNotInCodePage(codePoint);
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        appendUtf8(out, codePointFromCp1252(static_cast<std::uint8_t>(byte)));
    }
    return out;
}

}  // namespace xolrc

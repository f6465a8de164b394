// Windows-1252: bytes 00-7F and A0-FF are the Unicode code points of the same
// value; 80-9F hold punctuation and letters from elsewhere. The five bytes the code
// page leaves undefined (81 8D 8F 90 9D) stand for the C1 controls of their value,
// as Windows maps them, so every byte converts both ways.
#include "code_page.h"

#include <array>

namespace xolrc {
namespace {

constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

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

}  // namespace xolrc

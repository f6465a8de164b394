// Code page 1252's table: every byte both ways and the punctuation block 80-9F.
#include <gtest/gtest.h>

#include "code_page.h"

namespace xolrc {
namespace {

TEST(CodePage, EveryByteRoundTrips) {
    for (int value = 0; value < 256; ++value) {
        const char32_t codePoint = codePointFromCp1252(static_cast<std::uint8_t>(value));
        EXPECT_EQ(cp1252FromCodePoint(codePoint), static_cast<std::uint8_t>(value))
            << "byte " << value;
    }
}

TEST(CodePage, AsciiAndLatin1StandForThemselves) {
    for (const char32_t codePoint : {U'N', U'\\', U'\u00A0', U'\u00E9', U'\u00FF', U'\u00C4'}) {
        EXPECT_EQ(cp1252FromCodePoint(codePoint), static_cast<std::uint8_t>(codePoint));
    }
}

TEST(CodePage, PunctuationBlock80To9F) {
    struct Entry {
        std::uint8_t byte;
        char32_t codePoint;
    };
    const Entry entries[] = {
        {0x80, U'€'}, {0x82, U'‚'}, {0x83, U'ƒ'}, {0x84, U'„'}, {0x85, U'…'}, {0x86, U'†'},
        {0x87, U'‡'}, {0x88, U'ˆ'}, {0x89, U'‰'}, {0x8A, U'Š'}, {0x8B, U'‹'}, {0x8C, U'Œ'},
        {0x8E, U'Ž'}, {0x91, U'‘'}, {0x92, U'’'}, {0x93, U'“'}, {0x94, U'”'}, {0x95, U'•'},
        {0x96, U'–'}, {0x97, U'—'}, {0x98, U'˜'}, {0x99, U'™'}, {0x9A, U'š'}, {0x9B, U'›'},
        {0x9C, U'œ'}, {0x9E, U'ž'}, {0x9F, U'Ÿ'},
    };
    for (const Entry& entry : entries) {
        EXPECT_EQ(cp1252FromCodePoint(entry.codePoint), entry.byte) << int{entry.byte};
        EXPECT_EQ(codePointFromCp1252(entry.byte), entry.codePoint) << int{entry.byte};
    }
    // The five bytes without a character stand for the control codes of their value.
    for (const int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(codePointFromCp1252(static_cast<std::uint8_t>(unassigned)),
                  static_cast<char32_t>(unassigned));
    }
}

TEST(CodePage, CharactersBeyondItHaveNoByte) {
    for (const char32_t codePoint : {U'\u0100', U'\U0001F600', U'\u4E2D', U'\u20AD', U'\u0416',
                                     U'\u2028', char32_t{0x110000}}) {
        EXPECT_EQ(cp1252FromCodePoint(codePoint), std::nullopt) << static_cast<unsigned>(codePoint);
    }
}

}  // namespace
}  // namespace xolrc

// Texts between UTF-8 and code page 1252: every byte both ways, the punctuation
// block 80-9F, and clear errors for what the code page cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "code_page.h"

namespace xolrc {
namespace {

TEST(CodePage, EveryByteRoundTrips) {
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const std::string utf8 = cp1252ToUtf8(byte);
        EXPECT_EQ(utf8ToCp1252(utf8), byte) << "byte " << value;
        const char32_t codePoint = codePointFromCp1252(static_cast<std::uint8_t>(value));
        EXPECT_EQ(cp1252FromCodePoint(codePoint), static_cast<std::uint8_t>(value));
    }
}

TEST(CodePage, AsciiAndLatin1StandForThemselves) {
    EXPECT_EQ(utf8ToCp1252("NOTEPAD.EXE /p C:\\x"), "NOTEPAD.EXE /p C:\\x");
    EXPECT_EQ(utf8ToCp1252("\u00A0\u00E9\u00FF\u00C4"), "\xA0\xE9\xFF\xC4");
    EXPECT_EQ(cp1252ToUtf8("caf\xE9"), "caf\u00E9");
    EXPECT_EQ(utf8ToCp1252(""), "");
}

TEST(CodePage, PunctuationBlock80To9F) {
    struct Entry {
        std::uint8_t byte;
        const char* utf8;
    };
    const Entry entries[] = {
        {0x80, "€"}, {0x82, "‚"}, {0x83, "ƒ"}, {0x84, "„"}, {0x85, "…"}, {0x86, "†"}, {0x87, "‡"},
        {0x88, "ˆ"}, {0x89, "‰"}, {0x8A, "Š"}, {0x8B, "‹"}, {0x8C, "Œ"}, {0x8E, "Ž"}, {0x91, "‘"},
        {0x92, "’"}, {0x93, "“"}, {0x94, "”"}, {0x95, "•"}, {0x96, "–"}, {0x97, "—"}, {0x98, "˜"},
        {0x99, "™"}, {0x9A, "š"}, {0x9B, "›"}, {0x9C, "œ"}, {0x9E, "ž"}, {0x9F, "Ÿ"},
    };
    for (const Entry& entry : entries) {
        const std::string byte(1, static_cast<char>(entry.byte));
        EXPECT_EQ(utf8ToCp1252(entry.utf8), byte) << entry.utf8;
        EXPECT_EQ(cp1252ToUtf8(byte), entry.utf8) << entry.utf8;
    }
    // The five bytes without a character stand for the control codes of their value.
    for (const int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(codePointFromCp1252(static_cast<std::uint8_t>(unassigned)),
                  static_cast<char32_t>(unassigned));
    }
    EXPECT_EQ(utf8ToCp1252("Grüße – „Zitat“ € 5"),
              "Gr\xFC\xDF"
              "e \x96 \x84Zitat\x93 \x80 5");
}

TEST(CodePage, CharactersItCannotHoldAreNamed) {
    struct Case {
        const char* text;
        const char* named;  // what the message must contain
    };
    const Case cases[] = {
        {"A\u0100B", "\u0100"},      // Latin Extended-A beyond the code page
        {"x\U0001F600", "U+1F600"},  // emoji
        {"\u4E2D\u6587", "\u4E2D"},  // CJK
        {"\u20AD", "U+20AD"},        // a currency sign next to the euro
        {"\u0080", "U+0080"},        // the control code whose byte holds the euro
        {"\u2028", "U+2028"},        // line separator
    };
    for (const Case& c : cases) {
        try {
            const std::string converted = utf8ToCp1252(c.text);
            ADD_FAILURE() << "converted " << c.text;
        } catch (const TextConversionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

TEST(CodePage, InvalidUtf8IsAnError) {
    const char* const invalid[] = {
        "\x80",                  // lone continuation byte
        "ab\xBF",                // continuation byte after ASCII
        "\xC3",                  // truncated two-byte sequence
        "\xE2\x82",              // truncated three-byte sequence
        "\xF0\x9F\x98",          // truncated four-byte sequence
        "\xC3(",                 // lead byte followed by a non-continuation
        "\xC0\xAF",              // overlong "/"
        "\xE0\x80\xAF",          // overlong "/" in three bytes
        "\xF0\x82\x82\xAC",      // overlong euro sign
        "\xED\xA0\x80",          // high surrogate
        "\xED\xBF\xBF",          // low surrogate
        "\xF4\x90\x80\x80",      // beyond U+10FFFF
        "\xFF",                  // never a UTF-8 byte
        "\xF8\x88\x80\x80\x80",  // five-byte form
    };
    for (const char* text : invalid) {
        try {
            const std::string converted = utf8ToCp1252(text);
            ADD_FAILURE() << "converted " << testing::PrintToString(std::string(text));
        } catch (const TextConversionError& error) {
            // Reported as broken input, not as a character the code page lacks.
            EXPECT_NE(std::string(error.what()).find("UTF-8"), std::string::npos)
                << testing::PrintToString(std::string(text)) << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace xolrc

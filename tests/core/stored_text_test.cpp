// The stored-text rule: control characters refused everywhere, invalid UTF-8 an error,
// and what the stored code page takes, with a table for 1252 (Linux, and Windows in the
// West) and one for 1251 (Windows with a Cyrillic code page), each run where it applies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "named_rows.h"
#include "stored_code_page.h"
#include "stored_text.h"
#include "utf8.h"

namespace xolrc {
namespace {

using test::PrintTo;

// The message for a text the rule refuses; nullopt when it is taken.
std::optional<std::string> refusalOf(const std::string& utf8) {
    try {
        storedTextFromUtf8(utf8);
        return std::nullopt;
    } catch (const TextConversionError& error) {
        return error.what();
    }
}

TEST(StoredText, ControlCharactersAreC0DelAndC1) {
    for (const unsigned control : {0x00u, 0x09u, 0x0Au, 0x1Fu, 0x7Fu, 0x80u, 0x85u, 0x9Fu}) {
        EXPECT_TRUE(isControlCharacter(control)) << control;
        EXPECT_FALSE(isStorableCharacter(control)) << control;
    }
    for (const unsigned text : {0x20u, 0x7Eu, 0xA0u, 0x20ACu}) {
        EXPECT_FALSE(isControlCharacter(text)) << text;
    }
}

// A field would show a control character as a space while the file got its byte.
TEST(StoredText, ControlCharactersAreRefusedByCode) {
    const struct {
        const char* text;
        const char* named;
        const char* unnamed = "U+0301";  // a mark after the control is not part of it
    } cases[] = {
        {"a\tb", "control character U+0009"},
        {"line\nbreak", "control character U+000A"},
        {"\x7F", "control character U+007F"},
        {"x\u0085", "control character U+0085"},
        // A control takes no marks: named alone, not as a sequence.
        {"a\t\u0301", "control character U+0009 cannot"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> refusal = refusalOf(c.text);
        ASSERT_TRUE(refusal) << c.named;
        EXPECT_NE(refusal->find(c.named), std::string::npos) << *refusal;
        EXPECT_EQ(refusal->find(c.unnamed), std::string::npos) << *refusal;
        EXPECT_FALSE(canBeStored(c.text));
    }
    // What is refused is the control alone, not the mark after it.
    EXPECT_EQ(readForStorage("a\t\u0301").refused, std::optional<std::string>("\t"));
}

TEST(StoredText, InvalidUtf8IsAnError) {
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
        const std::optional<std::string> refusal = refusalOf(text);
        ASSERT_TRUE(refusal) << testing::PrintToString(std::string(text));
        // Reported as broken input, not as a character the code page lacks.
        EXPECT_NE(refusal->find("UTF-8"), std::string::npos)
            << testing::PrintToString(std::string(text)) << ": " << *refusal;
    }
}

// Whatever the code page: a byte that is a storable character is stored as itself, so
// what show prints, create stores again.
TEST(StoredText, EveryStorableByteRoundTrips) {
    int storable = 0;
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const std::optional<char32_t> character = storedCharacter(byte);
        if (!character) {
            continue;
        }
        ++storable;
        std::string utf8;
        appendUtf8(utf8, *character);
        EXPECT_EQ(storedTextFromUtf8(utf8), std::string(1, static_cast<char>(byte)))
            << "byte " << value;
    }
    EXPECT_GE(storable, 95) << "at least the printable ASCII characters";
}

// The composed text is what a field shows of a decomposed one.
TEST(StoredText, ReadingGivesTheComposedTextOrTheRefusedSequence) {
    // A letter with an accent that the code page has: in 1251 a Cyrillic one.
    const bool cyrillic = storedCodePageNumber() == 1251;
    const std::string decomposed = cyrillic ? "\u0438\u0306" : "e\u0301";
    const std::string composed = cyrillic ? "\u0439" : "\u00e9";
    const StoredTextReading taken = readForStorage("Caf" + decomposed + " " + composed);
    EXPECT_EQ(taken.composed, "Caf" + composed + " " + composed);
    EXPECT_EQ(taken.refused, std::nullopt);
    EXPECT_EQ(taken.reason, "");

    const StoredTextReading refused = readForStorage("ab\u4E2D\u0301cd");
    EXPECT_EQ(refused.refused, "\u4E2D\u0301");
    EXPECT_EQ(refused.reason,
              "the character \"\u4E2D\u0301\" (U+4E2D U+0301) cannot be written in code page " +
                  std::to_string(storedCodePageNumber()));
}

struct CodePageRow {
    const char* name;
    unsigned codePage;  // the stored code page the row is for
    std::string text;
    std::optional<std::string> stored;  // nullopt: refused
    const char* named = "";             // what the refusal must name
};

class StoredTextInCodePage : public ::testing::TestWithParam<CodePageRow> {
protected:
    void SetUp() override {
        // A run meant for another code page must not pass by skipping its rows.
        if (const char* expected = std::getenv("XOLRC_EXPECT_CODE_PAGE")) {
            ASSERT_EQ(std::to_string(storedCodePageNumber()), expected)
                << "the stored code page is not the one this run is for (is the locale missing?)";
        }
        // Not applicable rather than missing: each code page's rows run where it is the
        // stored one (the 1251 rows in the cp1251 Wine prefix, core.cp1251.stored_text).
        if (storedCodePageNumber() != GetParam().codePage) {
            GTEST_SKIP() << "for code page " << GetParam().codePage << "; this system stores in "
                         << storedCodePageNumber();
        }
    }
};

TEST_P(StoredTextInCodePage, StoresOrRefuses) {
    const CodePageRow& row = GetParam();
    const std::optional<std::string> refusal = refusalOf(row.text);
    if (row.stored) {
        EXPECT_EQ(refusal, std::nullopt);
        EXPECT_EQ(storedTextFromUtf8(row.text), *row.stored);
    } else {
        ASSERT_TRUE(refusal);
        EXPECT_NE(refusal->find(row.named), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find("code page " + std::to_string(row.codePage)), std::string::npos)
            << *refusal;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTextInCodePage,
    ::testing::Values(
        CodePageRow{"Ascii1252", 1252, "NOTEPAD.EXE /p C:\\x", "NOTEPAD.EXE /p C:\\x"},
        CodePageRow{"Empty1252", 1252, "", ""},
        CodePageRow{"Latin1AndPunctuation1252", 1252, "Grüße – „Zitat“ € 5",
                    "Gr\xFC\xDF"
                    "e \x96 \x84Zitat\x93 \x80 5"},
        CodePageRow{"NbspAndAccents1252", 1252, "\u00A0\u00E9\u00FF\u00C4", "\xA0\xE9\xFF\xC4"},
        CodePageRow{"CyrillicRefused1252", 1252, "\u041f\u0440\u0438\u0432\u0435\u0442",
                    std::nullopt, "\"\u041f\" (U+041F)"},
        CodePageRow{"LatinExtendedRefused1252", 1252, "A\u0100B", std::nullopt, "\u0100"},
        CodePageRow{"EmojiRefused1252", 1252, "x\U0001F600", std::nullopt, "U+1F600"},
        CodePageRow{"CjkRefused1252", 1252, "\u4E2D\u6587", std::nullopt, "\u4E2D"},
        CodePageRow{"CurrencyBesideTheEuroRefused1252", 1252, "\u20AD", std::nullopt, "U+20AD"},
        CodePageRow{"LineSeparatorRefused1252", 1252, "\u2028", std::nullopt, "U+2028"},
        // Decomposed accents, as text from decomposed sources brings them: stored as the
        // precomposed letter the code page holds; what it cannot hold composed is refused and
        // named whole, base and marks.
        CodePageRow{"DecomposedAcute1252", 1252, "e\u0301", "\xE9"},
        CodePageRow{"DecomposedInAWord1252", 1252, "Cafe\u0301 Z\u030C A\u030A\u0301x",
                    std::nullopt, "\"A\u030A\u0301\" (U+0041 U+030A U+0301)"},
        CodePageRow{"DecomposedLettersOfTheHighTable1252", 1252, "S\u030Cz\u030CY\u0308",
                    "\x8A\x9E\x9F"},
        CodePageRow{"MarkWithoutAComposedLetterRefused1252", 1252, "aq\u0301", std::nullopt,
                    "\"q\u0301\" (U+0071 U+0301)"},
        CodePageRow{"LoneMarkRefused1252", 1252, "\u0301a", std::nullopt, "(U+0301)"},
        CodePageRow{"RefusedBaseNamedWithItsMark1252", 1252, "\u03A9\u0301", std::nullopt,
                    "(U+03A9 U+0301)"},
        CodePageRow{"Cyrillic1251", 1251, "\u041f\u0440\u0438\u0432\u0435\u0442 \u0416",
                    "\xCF\xF0\xE8\xE2\xE5\xF2 \xC6"},
        CodePageRow{"EuroAndNumeroSign1251", 1251, "\u20ac \u2116", "\x88 \xB9"},
        CodePageRow{"DecomposedShortIAndYo1251", 1251, "\u0438\u0306\u0435\u0308", "\xE9\xB8"},
        CodePageRow{"DecomposedLatinAccentRefused1251", 1251, "e\u0301", std::nullopt,
                    "(U+0065 U+0301)"},
        CodePageRow{"LatinAccentRefused1251", 1251, "caf\u00e9", std::nullopt, "U+00E9"},
        CodePageRow{"BestFitOnlyRefused1251", 1251, "\u0100", std::nullopt, "U+0100"}),
    test::RowName{});

}  // namespace
}  // namespace xolrc

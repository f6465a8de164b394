// The Win32 text conversions: the fields' texts by the stored-text rule, UTF-8 <-> UTF-16
// exact and for display, and the save dialog's name buffer.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ansi_text.h"
#include "code_page.h"
#include "code_page_edit.h"
#include "missing_prerequisite.h"
#include "named_rows.h"
#include "save_dialog.h"
#include "win32_text.h"

namespace xolrc {
namespace {

using test::PrintTo;

struct AnsiRow {
    const char* name;
    std::wstring text;
    // The stored bytes; nullopt when the text is refused.
    std::optional<std::string> bytes;
};

class AnsiCodePage1252 : public ::testing::TestWithParam<AnsiRow> {
protected:
    void SetUp() override {
        if (::GetACP() != 1252) {
            XOLRC_MISSING_PREREQUISITE(
                "ANSI code page 1252, for which the table is; this system has " << ::GetACP());
        }
    }
};

// The fields' texts go by the core's stored-text rule: a refused text is an error, never
// a text with "?" in it.
TEST_P(AnsiCodePage1252, IsStoredOrRefused) {
    const AnsiRow& row = GetParam();
    EXPECT_EQ(win32::isStorableText(row.text), row.bytes.has_value());
    if (row.bytes) {
        EXPECT_EQ(win32::storedTextFromWide(row.text), *row.bytes);
    } else {
        EXPECT_THROW(win32::storedTextFromWide(row.text), TextConversionError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AnsiCodePage1252,
    ::testing::Values(AnsiRow{"Empty", L"", ""},
                      AnsiRow{"Ascii", L"NOTEPAD.EXE /x", "NOTEPAD.EXE /x"},
                      AnsiRow{"Latin1AndEuro", L"caf\u00e9 \u20ac", "caf\xe9 \x80"},
                      AnsiRow{"ControlCharacters", L"a\tb", std::nullopt},
                      AnsiRow{"LineBreak", L"a\r\nb", std::nullopt},
                      AnsiRow{"Cyrillic", L"a\u0416b", std::nullopt},
                      AnsiRow{"BestFitOnly", L"\u0100", std::nullopt},  // Ā would best-fit to A
                      AnsiRow{"SurrogatePair", L"\U0001F600", std::nullopt},
                      AnsiRow{"LoneSurrogate", std::wstring(1, static_cast<wchar_t>(0xD800)),
                              std::nullopt}),
    test::RowName{});

// The fields' one check, whatever the code page: a control character is refused (as
// pasted text), a letter as the system's code page has it, and a half pair alone.
TEST(FieldCheck, FollowsTheStoredTextRule) {
    EXPECT_TRUE(win32::fieldHolds(L"a"));
    EXPECT_FALSE(win32::fieldHolds(L"\t"));
    EXPECT_FALSE(win32::fieldHolds(L"\x7f"));
    EXPECT_FALSE(win32::fieldHolds(L"\x85"));
    EXPECT_FALSE(win32::fieldHolds(std::wstring(1, static_cast<wchar_t>(0xD83D))));
    EXPECT_EQ(win32::fieldHolds(L"\u0416"), ::GetACP() == 1251);
    EXPECT_EQ(win32::fieldHolds(L"\u00e9"), ::GetACP() == 1252);
    EXPECT_EQ(win32::firstRefusedCharacter(L"ab\tc\u4e2d"), U'\t');
}

TEST(WideText, RoundTripsAndRefusesWhatIsNotValid) {
    const std::string utf8 =
        "C:\\\xd1\x82\xd0\xb5\xd1\x81\xd1\x82\\\xe6\xb5\x8b\xf0\x9f\x98\x80.RUN";
    const std::wstring wide = L"C:\\\u0442\u0435\u0441\u0442\\\u6d4b\U0001F600.RUN";
    EXPECT_EQ(win32::wideFromUtf8(utf8), wide);
    EXPECT_EQ(win32::wideFromUtf8Lenient(utf8), wide);
    EXPECT_EQ(win32::utf8FromWide(wide), utf8);
    EXPECT_EQ(win32::utf8FromWideLenient(wide), utf8);
    EXPECT_EQ(win32::wideFromUtf8(""), std::wstring());
    EXPECT_EQ(win32::utf8FromWide(L""), std::string());
}

struct InvalidUtf16Row {
    const char* name;
    std::wstring text;
    std::string lenient;
};

class InvalidUtf16 : public ::testing::TestWithParam<InvalidUtf16Row> {};

// Lone surrogates are refused by the exact conversion and shown as U+FFFD by the lenient one.
TEST_P(InvalidUtf16, IsRefusedOrReplaced) {
    EXPECT_EQ(win32::utf8FromWide(GetParam().text), std::nullopt);
    EXPECT_EQ(win32::utf8FromWideLenient(GetParam().text), GetParam().lenient);
}

INSTANTIATE_TEST_SUITE_P(
    LoneSurrogates, InvalidUtf16,
    ::testing::Values(
        InvalidUtf16Row{"LowAfterLetter", std::wstring(L"a") + wchar_t(0xDC00), "a\xef\xbf\xbd"},
        InvalidUtf16Row{"HighAtEnd", std::wstring(L"a") + wchar_t(0xD800), "a\xef\xbf\xbd"},
        InvalidUtf16Row{"HighBeforeLetter", std::wstring(1, wchar_t(0xD83D)) + L"b",
                        "\xef\xbf\xbd"
                        "b"},
        InvalidUtf16Row{"TwoHighsThenLow",
                        std::wstring{wchar_t(0xD83D), wchar_t(0xD83D), wchar_t(0xDE00)},
                        "\xef\xbf\xbd\xf0\x9f\x98\x80"}),
    test::RowName{});

struct InvalidUtf8Row {
    const char* name;
    std::string bytes;
    std::wstring lenient;
};

class InvalidUtf8 : public ::testing::TestWithParam<InvalidUtf8Row> {};

TEST_P(InvalidUtf8, IsRefusedOrReplaced) {
    EXPECT_EQ(win32::wideFromUtf8(GetParam().bytes), std::nullopt);
    EXPECT_EQ(win32::wideFromUtf8Lenient(GetParam().bytes), GetParam().lenient);
}

INSTANTIATE_TEST_SUITE_P(Bytes, InvalidUtf8,
                         ::testing::Values(InvalidUtf8Row{"StrayByte", "a\xff", L"a\ufffd"},
                                           InvalidUtf8Row{"CutSequence", "\xd1", L"\ufffd"},
                                           InvalidUtf8Row{"ContinuationAlone", "\x80z",
                                                          L"\ufffdz"}),
                         test::RowName{});

TEST(SaveDialogNameBuffer, KeepsWhatFitsAndNeverHalfACharacter) {
    EXPECT_EQ(win32::fitNameBuffer(L"C:\\a.RUN"), L"C:\\a.RUN");
    EXPECT_EQ(win32::fitNameBuffer(std::wstring(259, L'a')), std::wstring(259, L'a'));
    EXPECT_EQ(win32::fitNameBuffer(std::wstring(300, L'a')), std::wstring(259, L'a'));
    // A pair that would be cut after its first half is left out whole.
    const std::wstring pairAtTheEdge = std::wstring(258, L'a') + L"\U0001F600";
    EXPECT_EQ(win32::fitNameBuffer(pairAtTheEdge), std::wstring(258, L'a'));
}

}  // namespace
}  // namespace xolrc

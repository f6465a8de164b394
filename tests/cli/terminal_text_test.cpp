// The one rule for everything the CLI prints: names and arguments (UTF-8) and the texts a
// run program stores (stored bytes), each escaped so that the printed line steers no
// terminal and reads back as one text only.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "named_rows.h"
#include "stored_text_display.h"
#include "terminal_text.h"

namespace xolrc::cli::test {
namespace {

using xolrc::test::PrintTo;

struct EscapeCase {
    const char* name;
    std::string text;
    std::string shown;
};

class EscapedForTerminal : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedForTerminal, ShowsWhatCouldMisleadAsEscapes) {
    EXPECT_EQ(escapedForTerminal(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapedForTerminal,
    ::testing::Values(
        EscapeCase{"PlainText", "notepad.exe café €", "notepad.exe café €"},
        // A backslash is doubled only where it would read as the start of an escape.
        EscapeCase{"BackslashAsItIs", "C:\\notes\\x.txt", "C:\\notes\\x.txt"},
        EscapeCase{"BackslashAtTheEnd", "C:\\", "C:\\"},
        EscapeCase{"TypedEscapeDiffersFromTheByte", "a\\x0A", "a\\\\x0A"},
        EscapeCase{"TypedEscapeInSmallLetters", "\\xfe", "\\\\xfe"},
        EscapeCase{"BackslashBeforeXAndOneHexDigit", "\\x0g \\xA", "\\x0g \\xA"},
        EscapeCase{"TwoBackslashes", "\\\\server\\share", "\\\\\\server\\share"},
        EscapeCase{"BackslashBeforeAnEscape", "\\\n", "\\\\\\x0A"},
        EscapeCase{"BackslashBeforeBrokenUtf8", "\\\xFF", "\\\\\\xFF"},
        EscapeCase{"LineFeed", "a\n", "a\\x0A"},
        EscapeCase{"C1ControlByteByByte", "\xC2\x9B", "\\xC2\\x9B"},
        EscapeCase{"BrokenUtf8", "a\xFF\xC3", "a\\xFF\\xC3"},
        EscapeCase{"RightToLeftOverride",
                   "txt.\xE2\x80\xAE"
                   "exe",
                   "txt.\\xE2\\x80\\xAEexe"},
        EscapeCase{"ArabicLetterMark", "\xD8\x9C", "\\xD8\\x9C"},
        EscapeCase{"LeftToRightMark", "\xE2\x80\x8E", "\\xE2\\x80\\x8E"},
        EscapeCase{"RightToLeftMark", "\xE2\x80\x8F", "\\xE2\\x80\\x8F"},
        EscapeCase{"LeftToRightEmbedding", "\xE2\x80\xAA", "\\xE2\\x80\\xAA"},
        EscapeCase{"IsolatesFirstAndLast", "\xE2\x81\xA6\xE2\x81\xA9",
                   "\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
        EscapeCase{"NeighboursOfTheRangesStay", "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5",
                   "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5"},
        EscapeCase{"ByteOrderMark",
                   "\xEF\xBB\xBF"
                   "a",
                   "\\xEF\\xBB\\xBFa"},
        EscapeCase{"CombiningMarkFirst",
                   "\xCC\x81"
                   "e",
                   "\\xCC\\x81e"},
        EscapeCase{"CombiningMarkOnALetter", "e\xCC\x81\xCC\xA3", "e\xCC\x81\xCC\xA3"},
        EscapeCase{"CombiningMarkAfterAnEscape", "\x01\xCC\x81", "\\x01\\xCC\\x81"},
        EscapeCase{"CombiningMarkAfterABackslash", "\\\xCC\x81", "\\\\\\xCC\\x81"},
        EscapeCase{"EnclosingMarkFirst", "\xE2\x83\x9D", "\\xE2\\x83\\x9D"}),
    xolrc::test::RowName());

// Stored bytes: an escape names the stored byte, so a typed "\x0A" and a stored 0A differ.
TEST(DisplayStoredText, EscapesNameTheStoredByte) {
    EXPECT_EQ(displayStoredText("a\\x0A   "), "a\\\\x0A");
    EXPECT_EQ(displayStoredText("a\n   "), "a\\x0A");
    EXPECT_EQ(displayStoredText("\x81\x7F\\ \xE9"), "\\x81\\x7F\\ é");
    EXPECT_EQ(displayStoredText("     "), "");
}

// What show prints reads back as the stored bytes: \\ is a backslash, \xHH a byte (x and
// two hex digits), any other backslash itself, and anything else a character of the code
// page. Every byte value, first and after a letter.
TEST(DisplayStoredText, ReadsBackAsTheStoredBytes) {
    const auto readBack = [](const std::string& shown) {
        std::string bytes;
        for (std::size_t i = 0; i < shown.size();) {
            const auto hex = [&](std::size_t at) {
                return at < shown.size() && std::isxdigit(static_cast<unsigned char>(shown[at]));
            };
            if (shown[i] == '\\' && i + 1 < shown.size() && shown[i + 1] == '\\') {
                bytes += '\\';
                i += 2;
                continue;
            }
            if (shown[i] == '\\' && i + 1 < shown.size() && shown[i + 1] == 'x' && hex(i + 2) &&
                hex(i + 3)) {
                bytes += static_cast<char>(std::stoi(shown.substr(i + 2, 2), nullptr, 16));
                i += 4;
                continue;
            }
            // One character of UTF-8, back to code page 1252 through the display itself.
            std::size_t length = 1;
            while (i + length < shown.size() &&
                   (static_cast<unsigned char>(shown[i + length]) & 0xC0) == 0x80) {
                ++length;
            }
            const std::string character = shown.substr(i, length);
            bool found = false;
            for (int byte = 0x20; byte < 0x100 && !found; ++byte) {
                // A character of its own before the end, where fill would be removed.
                if (displayStoredText(std::string(1, static_cast<char>(byte)) + "!") ==
                    character + "!") {
                    bytes += static_cast<char>(byte);
                    found = true;
                }
            }
            EXPECT_TRUE(found) << shown;
            i += length;
        }
        return bytes;
    };
    for (int byte = 1; byte < 0x100; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        for (const std::string& stored :
             {one + "b", "a" + one + "b", "\\" + one + "b", "\\" + one + "41", "\\x" + one + "1"}) {
            SCOPED_TRACE(byte);
            EXPECT_EQ(readBack(displayStoredText(stored)), stored);
        }
    }
}

TEST(ShortenedForMessage, KeepsStartAndEndBetweenCharacters) {
    EXPECT_EQ(shortenedForMessage("short", 200), "short");
    const std::string exactly(200, 'a');
    EXPECT_EQ(shortenedForMessage(exactly, 200), exactly);

    const std::string longName = std::string(150, 'a') + std::string(150, 'b');
    const std::string shortened = shortenedForMessage(longName, 200);
    EXPECT_LE(shortened.size(), 200u);
    EXPECT_EQ(shortened.rfind(std::string(90, 'a'), 0), 0u) << shortened;
    EXPECT_NE(shortened.find("a...b"), std::string::npos) << shortened;
    EXPECT_TRUE(shortened.ends_with(std::string(90, 'b'))) << shortened;

    // Two-byte characters are never cut in half.
    std::string accented;
    for (int i = 0; i < 150; ++i) {
        accented += "é";
    }
    const std::string cut = shortenedForMessage(accented, 200);
    EXPECT_LE(cut.size(), 200u);
    EXPECT_EQ(escapedForTerminal(cut).find("\\x"), std::string::npos) << cut;
}

}  // namespace
}  // namespace xolrc::cli::test

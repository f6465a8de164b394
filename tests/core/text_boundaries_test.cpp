// The edges of the text rules' building blocks: UTF-8 lengths at each boundary, lead bytes
// that no UTF-8 sequence has, the first and last code point of the combining-mark ranges,
// and compositions that exist only for another mark of the same letter.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "canonical_composition.h"
#include "code_page.h"
#include "named_rows.h"
#include "utf8.h"

namespace xolrc {
namespace {

using test::PrintTo;

struct Utf8Row {
    const char* name;
    char32_t codePoint;
    std::string bytes;
};

class Utf8Boundary : public ::testing::TestWithParam<Utf8Row> {};

// Each length's first and last code point encodes to its own length and decodes back.
TEST_P(Utf8Boundary, EncodesToItsLengthAndDecodesBack) {
    const Utf8Row& row = GetParam();
    std::string encoded;
    appendUtf8(encoded, row.codePoint);
    EXPECT_EQ(encoded, row.bytes);
    std::size_t offset = 0;
    EXPECT_EQ(decodeUtf8(row.bytes, offset), row.codePoint);
    EXPECT_EQ(offset, row.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Lengths, Utf8Boundary,
                         ::testing::Values(Utf8Row{"Last1", 0x7F, "\x7F"},
                                           Utf8Row{"First2", 0x80, "\xC2\x80"},
                                           Utf8Row{"Last2", 0x7FF, "\xDF\xBF"},
                                           Utf8Row{"First3", 0x800, "\xE0\xA0\x80"},
                                           Utf8Row{"Last3", 0xFFFF, "\xEF\xBF\xBF"},
                                           Utf8Row{"First4", 0x10000, "\xF0\x90\x80\x80"},
                                           Utf8Row{"Last4", 0x10FFFF, "\xF4\x8F\xBF\xBF"}),
                         test::RowName{});

// F8 to FF lead no sequence; followed by continuation bytes they would spell a valid code
// point if their low bits were taken as a four-byte lead's.
TEST(Utf8, LeadBytesF8ToFfAreInvalidWhateverFollows) {
    for (const char* text : {"\xF8\x90\x80\x80", "\xFB\xBF\xBF\xBF", "\xFC\x80\x80\x80",
                             "\xFD\x80\x80\x80", "\xFE\x80\x80\x80", "\xFF\x80\x80\x80"}) {
        std::size_t offset = 0;
        EXPECT_THROW(decodeUtf8(text, offset), TextConversionError)
            << testing::PrintToString(std::string(text));
    }
}

TEST(CombiningMarks, RangesIncludeTheirFirstAndLastCodePointOnly) {
    const struct {
        char32_t codePoint;
        bool mark;
    } cases[] = {
        {0x02FF, false},  {0x0300, true},    {0x036F, true},   {0x0370, false},  // the first range
        {0x0482, false},  {0x0483, true},    {0x0489, true},   {0x048A, false},  // enclosing (Me)
        {0x0903, true},   {0x0904, false},                                       // spacing (Mc)
        {0xFE1F, false},  {0xFE20, true},    {0xFE2F, true},   {0xFE30, false},  // the plane's last
        {0x1D164, false}, {0x1D165, true},   {0x1D169, true},  {0x1D16A, false},  // a later plane
        {0xE0100, true},  {0xE01EF, true},   {0xE01F0, false},                    // the last range
        {0x0041, false},  {0x10FFFF, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isCombiningMark(c.codePoint), c.mark)
            << "U+" << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

TEST(CanonicalComposition, ComposesOnlyTheExactPairOfLetterAndMark) {
    EXPECT_EQ(composedPair(U'e', 0x0301), std::optional<char32_t>(0x00E9));
    EXPECT_EQ(composedPair(U'e', 0x0328), std::optional<char32_t>(0x0119));
    // "e" has compositions with the marks on either side of these, but none with them.
    EXPECT_EQ(composedPair(U'e', 0x0327), std::nullopt);
    EXPECT_EQ(composedPair(U'e', 0x0305), std::nullopt);
    // A mark with a composition for other letters only.
    EXPECT_EQ(composedPair(U'q', 0x0301), std::nullopt);
    // The letter and the mark the other way round.
    EXPECT_EQ(composedPair(0x0301, U'e'), std::nullopt);
}

}  // namespace
}  // namespace xolrc

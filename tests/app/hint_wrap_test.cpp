// A tip's lines: broken at spaces only, so that a code or a quoted character is never split,
// one row a case. Each byte is one unit wide here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hint_wrap.h"
#include "named_rows.h"

namespace xolrc {
namespace {

using test::PrintTo;

struct WrapCase {
    const char* name;
    std::string text;
    int maxWidth;
    std::vector<std::string> lines;
};

class HintLines : public ::testing::TestWithParam<WrapCase> {};

TEST_P(HintLines, BreakAtSpacesOnly) {
    const WrapCase& row = GetParam();
    EXPECT_EQ(hintLines(row.text, row.maxWidth,
                        [](std::string_view run) { return static_cast<int>(run.size()); }),
              row.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HintLines,
    ::testing::Values(
        WrapCase{"FitsOnOneLine",
                 "cannot hold the character U+0009.",
                 40,
                 {"cannot hold the character U+0009."}},
        // One column short of the code: it goes whole to the next line, not "U" / "+0009.".
        WrapCase{"CodeGoesWholeToTheNextLine",
                 "cannot hold the character U+0009.",
                 27,
                 {"cannot hold the character", "U+0009."}},
        WrapCase{"QuotedCharacterAndCodeStayWhole",
                 "hold the character \"\xD0\x96\" (U+0416).",
                 21,
                 {"hold the character", "\"\xD0\x96\" (U+0416)."}},
        WrapCase{"SeveralCodesBreakBetweenCodes",
                 "(U+0041 U+030A U+0301).",
                 14,
                 {"(U+0041 U+030A", "U+0301)."}},
        // Narrower than a code: the code stands alone on its line, unbroken.
        WrapCase{"WordWiderThanTheTip", "a U+1F600.", 4, {"a", "U+1F600."}},
        WrapCase{"EmptyText", "", 10, {""}}),
    test::RowName{});

}  // namespace
}  // namespace xolrc

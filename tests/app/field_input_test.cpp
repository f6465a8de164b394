// The one rule for text coming into a field, one row a case: what goes in (composed), what
// is refused and named whole, a combining mark joined with the character before it, and a
// paste taken up to its first line break.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "field_input.h"
#include "named_rows.h"

namespace xolrc {
namespace {

using test::PrintTo;

struct InputCase {
    const char* name;
    std::string preceding;
    std::string incoming;
    TextEntry entry;
    std::optional<std::string> refused;
    bool replacesPreceding;
    std::string insert;
};

class FieldInputRule : public ::testing::TestWithParam<InputCase> {};

TEST_P(FieldInputRule, TakesComposesOrRefuses) {
    const InputCase& row = GetParam();
    const FieldInput input = fieldInput(row.preceding, row.incoming, row.entry);
    EXPECT_EQ(input.refused, row.refused);
    EXPECT_EQ(input.replacesPreceding, row.replacesPreceding);
    EXPECT_EQ(input.insert, row.insert);
}

constexpr TextEntry typed = TextEntry::typed;
constexpr TextEntry pasted = TextEntry::pasted;

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldInputRule,
    ::testing::Values(
        InputCase{"TypedLetter", "a", "b", typed, std::nullopt, false, "b"},
        InputCase{"TypedRefused", "a", "\u03A9", typed, "\u03A9", false, ""},
        InputCase{"MarkComposesWithTheLetterBefore", "e", "\u0301", typed, std::nullopt, true,
                  "\u00E9"},
        InputCase{"MarkWithNothingBefore", "", "\u0301", typed, "\u0301", false, ""},
        InputCase{"MarkThatCannotComposeIsNamedWithItsLetter", "q", "\u0301", typed, "q\u0301",
                  false, ""},
        InputCase{"PasteComposedWithin", "x", "Cafe\u0301", pasted, std::nullopt, false,
                  "Caf\u00E9"},
        InputCase{"PasteBeginningWithAMark", "e", "\u0301tude", pasted, std::nullopt, true,
                  "\u00E9tude"},
        InputCase{"PasteWithOneRefusedInsertsNothing", "", "cd\u03A9ef", pasted, "\u03A9", false,
                  ""},
        // Copied with its line end: the name alone; a next line is not taken.
        InputCase{"PasteWithTrailingLineEnd", "", "notepad.exe\r\n", pasted, std::nullopt, false,
                  "notepad.exe"},
        InputCase{"PasteOfTwoLinesTakesTheFirst", "", "cd\nef", pasted, std::nullopt, false, "cd"},
        InputCase{"PasteCutAtACarriageReturn", "", "a\rb", pasted, std::nullopt, false, "a"},
        InputCase{"RefusedCharacterAfterTheLineBreakIsNotPasted", "", "ok\n\u03A9", pasted,
                  std::nullopt, false, "ok"},
        InputCase{"PastedTabIsRefused", "", "a\tb", pasted, "\t", false, ""},
        // Typed text is not cut: a control in it is refused.
        InputCase{"TypedLineBreakIsRefused", "", "a\nb", typed, "\n", false, ""}),
    test::RowName{});

}  // namespace
}  // namespace xolrc

namespace xolrc {
namespace {

struct LineBreakCase {
    const char* name;
    std::string incoming;
    TextEntry entry;
    bool beginsWithLineBreak;
    std::optional<std::string> refused;
    std::string insert;
};

class LeadingLineBreak : public ::testing::TestWithParam<LineBreakCase> {};

// A paste whose first line is empty is turned away, and says so; a paste that is empty, or that
// has a first line, is not.
TEST_P(LeadingLineBreak, TurnsAwayAPasteWithAnEmptyFirstLine) {
    const LineBreakCase& row = GetParam();
    const FieldInput input = fieldInput("", row.incoming, row.entry);
    EXPECT_EQ(input.beginsWithLineBreak, row.beginsWithLineBreak);
    EXPECT_EQ(input.refused, row.refused);
    EXPECT_EQ(input.insert, row.insert);
    EXPECT_EQ(input.isRefused(), row.beginsWithLineBreak || row.refused.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingLineBreak,
    ::testing::Values(
        LineBreakCase{"LineFeedFirst", "\nnotepad.exe", TextEntry::pasted, true, std::nullopt, ""},
        LineBreakCase{"CarriageReturnFirst", "\r\nnotepad.exe", TextEntry::pasted, true,
                      std::nullopt, ""},
        LineBreakCase{"ALineBreakAlone", "\n", TextEntry::pasted, true, std::nullopt, ""},
        LineBreakCase{"EmptyPaste", "", TextEntry::pasted, false, std::nullopt, ""},
        LineBreakCase{"FirstLineThenBreak", "ab\ncd", TextEntry::pasted, false, std::nullopt, "ab"},
        // Typed, a line break is a refused character like any control.
        LineBreakCase{"TypedLineBreak", "\n", TextEntry::typed, false, "\n", ""}),
    test::RowName{});

}  // namespace
}  // namespace xolrc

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

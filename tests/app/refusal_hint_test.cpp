// The refusal hint's wording, one row a case: the character shown where it prints, its code
// always, and a paste's hint saying that nothing went in.
#include <gtest/gtest.h>

#include <string>

#include "refusal_hint.h"

namespace xolrc {
namespace {

TEST(RefusalHint, NamesTheCharacterAndWhy) {
    struct Case {
        char32_t character;
        bool inPaste;
        std::string title;
        std::string text;
    };
    const Case cases[] = {
        {U'\u0416', false, "Unacceptable character",
         "A run program cannot hold the character \"\xD0\x96\" (U+0416)."},
        {U'\u4E2D', true, "Nothing pasted",
         "Nothing was pasted: a run program cannot hold the character \"\xE4\xB8\xAD\" (U+4E2D)."},
        {U'\U0001F600', false, "Unacceptable character",
         "A run program cannot hold the character \"\xF0\x9F\x98\x80\" (U+1F600)."},
        // Characters that would not print are named by their code alone.
        {U'\t', true, "Nothing pasted",
         "Nothing was pasted: a run program cannot hold the character U+0009."},
        {U'\x7F', false, "Unacceptable character",
         "A run program cannot hold the character U+007F."},
        {U'\x85', false, "Unacceptable character",
         "A run program cannot hold the character U+0085."},
        {static_cast<char32_t>(0xD800), false, "Unacceptable character",
         "A run program cannot hold the character U+D800."},
        // Bidirectional controls would turn the rest of the line around between the quotes;
        // format characters, separators, other spaces, private-use and unassigned code points
        // and fillers show nothing sensible: all are named by code alone.
        {U'\u202B', true, "Nothing pasted",
         "Nothing was pasted: a run program cannot hold the character U+202B."},
        {U'\u202E', false, "Unacceptable character",
         "A run program cannot hold the character U+202E."},
        {U'\u2067', false, "Unacceptable character",
         "A run program cannot hold the character U+2067."},
        {U'\u200F', false, "Unacceptable character",
         "A run program cannot hold the character U+200F."},
        {U'\u061C', false, "Unacceptable character",
         "A run program cannot hold the character U+061C."},
        {U'\uFEFF', false, "Unacceptable character",
         "A run program cannot hold the character U+FEFF."},
        {U'\u2028', false, "Unacceptable character",
         "A run program cannot hold the character U+2028."},
        {U'\u3000', false, "Unacceptable character",
         "A run program cannot hold the character U+3000."},
        {U'\uE000', false, "Unacceptable character",
         "A run program cannot hold the character U+E000."},
        {U'\u0378', false, "Unacceptable character",
         "A run program cannot hold the character U+0378."},
        {U'\u3164', false, "Unacceptable character",
         "A run program cannot hold the character U+3164."},
        {U'\U000E0041', false, "Unacceptable character",
         "A run program cannot hold the character U+E0041."},
        {static_cast<char32_t>(0x110000), false, "Unacceptable character",
         "A run program cannot hold the character U+110000."},
        // A right-to-left letter draws on its own and stays in its place between the quotes.
        {U'\u05D0', false, "Unacceptable character",
         "A run program cannot hold the character \"\xD7\x90\" (U+05D0)."},
    };
    for (const Case& c : cases) {
        const RefusalHint hint = refusalHint(c.character, c.inPaste);
        EXPECT_EQ(hint.title, c.title) << static_cast<unsigned>(c.character);
        EXPECT_EQ(hint.text, c.text) << static_cast<unsigned>(c.character);
    }
}

// A base letter with the marks the code page cannot hold composed is named whole.
TEST(RefusalHint, NamesACharacterSequenceWhole) {
    EXPECT_EQ(refusalHint(std::string_view("q\u0301"), false).text,
              "A run program cannot hold the character \"q\u0301\" (U+0071 U+0301).");
    EXPECT_EQ(refusalHint(std::string_view("A\u030A\u0301"), true).text,
              "Nothing was pasted: a run program cannot hold the character \"A\u030A\u0301\" "
              "(U+0041 U+030A U+0301).");
    EXPECT_EQ(refusalHint(std::string_view("\t"), true).text,
              "Nothing was pasted: a run program cannot hold the character U+0009.");
    // A mark with no letter before it would sit on the opening quote.
    EXPECT_EQ(refusalHint(std::string_view("\u0301"), false).text,
              "A run program cannot hold the character U+0301.");
}

// What the field says for each way the input rule turns text away, and nothing where the text
// goes in.
TEST(RefusalHint, ForEachRefusalOfTheInputRule) {
    FieldInput refusedCharacter;
    refusedCharacter.refused = "\t";
    FieldInput leadingLineBreak;
    leadingLineBreak.beginsWithLineBreak = true;
    FieldInput accepted;
    accepted.insert = "abc";

    const std::optional<RefusalHint> typed = refusalHintFor(refusedCharacter, TextEntry::typed);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text, "A run program cannot hold the character U+0009.");
    const std::optional<RefusalHint> pasted = refusalHintFor(refusedCharacter, TextEntry::pasted);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->title, "Nothing pasted");
    EXPECT_EQ(pasted->text, "Nothing was pasted: a run program cannot hold the character U+0009.");

    const std::optional<RefusalHint> lineBreak =
        refusalHintFor(leadingLineBreak, TextEntry::pasted);
    ASSERT_TRUE(lineBreak);
    EXPECT_EQ(lineBreak->title, "Nothing pasted");
    EXPECT_EQ(lineBreak->text, "Nothing was pasted: the text begins with a line break.");

    EXPECT_FALSE(refusalHintFor(accepted, TextEntry::pasted));
    EXPECT_FALSE(refusalHintFor(FieldInput{}, TextEntry::pasted)) << "an empty paste says nothing";
}

}  // namespace
}  // namespace xolrc

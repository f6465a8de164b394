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
}

}  // namespace
}  // namespace xolrc

// The system's reason as a file error carries it: its closing full stop goes, whatever the
// script, so that the tool's own punctuation around it is the only one.
#include <gtest/gtest.h>

#include <string>

#include "file_error.h"

namespace xolrc {
namespace {

TEST(SystemReasonText, LosesItsClosingFullStopInEveryScript) {
    struct Case {
        const char* language;
        std::string words;
        std::string reason;
    };
    const Case cases[] = {
        {"English, as FormatMessage ends it", "Access denied.\r\n", "Access denied"},
        {"English, as strerror gives it", "No such file or directory", "No such file or directory"},
        {"Japanese",
         "\xE3\x83\x91\xE3\x82\xB9\xE3\x81\x8C\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B"
         "\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\xE3\x80\x82\r\n",
         "\xE3\x83\x91\xE3\x82\xB9\xE3\x81\x8C\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B"
         "\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"},  // "パスが見つかりません。"
        {"Chinese", "\xE6\x8B\x92\xE7\xBB\x9D\xE8\xAE\xBF\xE9\x97\xAE\xE3\x80\x82",
         "\xE6\x8B\x92\xE7\xBB\x9D\xE8\xAE\xBF\xE9\x97\xAE"},  // "拒绝访问。"
        {"full-width full stop", "\xE6\x8B\x92\xE5\x90\xA6\xEF\xBC\x8E",
         "\xE6\x8B\x92\xE5\x90\xA6"},  // "拒否．"
        {"half-width ideographic full stop", "\xEF\xBD\xB1\xEF\xBD\xBA\xEF\xBD\xA1\r\n",
         "\xEF\xBD\xB1\xEF\xBD\xBA"},  // "ｱｺ｡"
        {"small full stop", "x\xEF\xB9\x92", "x"},
        {"Hindi",
         "\xE0\xA4\x85\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA5\x80\xE0\xA4\x95"
         "\xE0\xA5\x83\xE0\xA4\xA4\xE0\xA5\xA4",
         "\xE0\xA4\x85\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA5\x80\xE0\xA4\x95"
         "\xE0\xA5\x83\xE0\xA4\xA4"},  // "अस्वीकृत।"
        {"double danda", "x\xE0\xA5\xA5", "x"},
        {"Armenian", "\xD5\xB4\xD5\xA5\xD6\x80\xD5\xAA\xD5\xBE\xD5\xA1\xD5\xAE \xD5\xA7\xD6\x89",
         "\xD5\xB4\xD5\xA5\xD6\x80\xD5\xAA\xD5\xBE\xD5\xA1\xD5\xAE \xD5\xA7"},  // "մերժված է։"
        {"Urdu", "\xD8\xB1\xD8\xB3\xD8\xA7\xD8\xA6\xDB\x8C\xDB\x94",
         "\xD8\xB1\xD8\xB3\xD8\xA7\xD8\xA6\xDB\x8C"},
        {"Amharic", "\xE1\x89\xB0\xE1\x8A\xA8\xE1\x88\x8D\xE1\x8A\xA0\xE1\x88\x8D\xE1\x8D\xA2",
         "\xE1\x89\xB0\xE1\x8A\xA8\xE1\x88\x8D\xE1\x8A\xA0\xE1\x88\x8D"},
        {"Myanmar", "x\xE1\x81\x8B", "x"},
        {"Khmer", "x\xE1\x9F\x94", "x"},
        {"Mongolian", "x\xE1\xA0\x83", "x"},
        {"Syriac", "x\xDC\x81", "x"},
        {"Syriac, sublinear", "x\xDC\x82", "x"},
        {"an ideographic space after the stop", "x\xE3\x80\x82\xE3\x80\x80\r\n", "x"},
        {"full stops inside stay", "File a.b. Not \xE3\x80\x82 found.",
         "File a.b. Not \xE3\x80\x82 found"},
        {"an ideographic comma stays", "x\xE3\x80\x81", "x\xE3\x80\x81"},
        {"an ellipsis stays", "x\xE2\x80\xA6", "x\xE2\x80\xA6"},
        {"a question mark stays", "Retry?", "Retry?"},
        {"a full-width question mark stays", "x\xEF\xBC\x9F", "x\xEF\xBC\x9F"},
        {"a ditto mark, a byte away from the stop", "\xE3\x80\x83", "\xE3\x80\x83"},
        {"only the stop", "\xE3\x80\x82", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(systemReasonText(c.words), c.reason) << c.language;
    }
}

}  // namespace
}  // namespace xolrc

// The error box's full-stop rule, one row a case.
#include <gtest/gtest.h>

#include <string>

#include "error_text.h"

namespace xolrc {
namespace {

TEST(ErrorBoxText, FullStopOnlyAfterCodesAbove46) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"", ""},
        {"Cannot create file C:\\TEMP\\A.RUN", "Cannot create file C:\\TEMP\\A.RUN."},
        {"Cannot open file /tmp/prog.run", "Cannot open file /tmp/prog.run."},
        {"Stream write error", "Stream write error."},
        {"Already ends.", "Already ends."},
        {"Ends in a space ", "Ends in a space "},
        {"Ends in a parenthesis (P)", "Ends in a parenthesis (P)"},
        {"Ends in a hyphen -", "Ends in a hyphen -"},
        {"Ends in a comma,", "Ends in a comma,"},
        {"Ends in a slash /", "Ends in a slash /."},  // 47, the first code to get one
        {"Ends in a digit 0", "Ends in a digit 0."},
        {"Ends in a colon:", "Ends in a colon:."},
        {"Ends in a byte above 127 \xE9", "Ends in a byte above 127 \xE9."},
        {"Ends in a tab\t", "Ends in a tab\t"},
        {".", "."},
        {"/", "/."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorBoxText(c.message), c.shown) << testing::PrintToString(c.message);
    }
}

}  // namespace
}  // namespace xolrc

// The Windows command line split as CommandLineToArgvW splits it: a table of quoting cases
// with the arguments Windows gives for them, and on Windows each checked against the
// system's own CommandLineToArgvW as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named_rows.h"
#include "windows_command_line.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

namespace xolrc::cli::test {
namespace {

using xolrc::test::PrintTo;

struct SplitCase {
    const char* name;
    std::wstring commandLine;
    std::vector<std::wstring> arguments;  // the program's name first
};

class WindowsCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(WindowsCommandLine, SplitAsWindowsSplitsIt) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(splitWindowsCommandLine(c.commandLine), c.arguments);
#ifdef _WIN32
    int count = 0;
    wchar_t** system = ::CommandLineToArgvW(c.commandLine.c_str(), &count);
    ASSERT_NE(system, nullptr);
    const std::vector<std::wstring> systemArguments(system, system + count);
    ::LocalFree(system);
    EXPECT_EQ(splitWindowsCommandLine(c.commandLine), systemArguments);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandLine,
    ::testing::Values(
        SplitCase{"Plain", L"xolrc-cli.exe show a.RUN", {L"xolrc-cli.exe", L"show", L"a.RUN"}},
        SplitCase{"SpacesAndTabs", L"x.exe  a\t b  ", {L"x.exe", L"a", L"b"}},
        SplitCase{"QuotedProgram",
                  L"\"C:\\My Tools\\x.exe\" /W.RUN",
                  {L"C:\\My Tools\\x.exe", L"/W.RUN"}},
        SplitCase{"ProgramKeepsBackslashes", L"C:\\x\\\\y.exe a", {L"C:\\x\\\\y.exe", L"a"}},
        SplitCase{"QuotedSpace", L"x \"a b\" c", {L"x", L"a b", L"c"}},
        SplitCase{"QuoteInsideAWord", L"x a\"b c\"d", {L"x", L"ab cd"}},
        SplitCase{"BackslashesBeforeOtherCharacters",
                  L"x C:\\notes\\\\a.txt",
                  {L"x", L"C:\\notes\\\\a.txt"}},
        SplitCase{"EscapedQuote", L"x a\\\"b", {L"x", L"a\"b"}},
        SplitCase{"ThreeBackslashesAndAQuote", L"x a\\\\\\\"b", {L"x", L"a\\\"b"}},
        SplitCase{"FourBackslashesAndAQuote", L"x a\\\\\\\\\"b c\"", {L"x", L"a\\\\b c"}},
        SplitCase{
            "FolderEndingInABackslash", L"x \"C:\\My Dir\\\\\" y", {L"x", L"C:\\My Dir\\", L"y"}},
        // Two quotes inside a quoted part: one quote, and the part is closed, so the quote
        // after b opens another.
        SplitCase{"TwoQuotesInsideQuotes", L"x \"a\"\"b\" c", {L"x", L"a\"b c"}},
        SplitCase{"ThreeQuotesInsideQuotes", L"x \"a\"\"\" c", {L"x", L"a\" c"}},
        SplitCase{"ThreeQuotesOutside", L"x \"\"\"a\"\"\"", {L"x", L"\"a\""}},
        SplitCase{"EmptyArgument", L"x \"\" y", {L"x", L"", L"y"}},
        SplitCase{"EmptyArgumentAtTheEnd", L"x y \"\"", {L"x", L"y", L""}},
        SplitCase{"UnclosedQuote", L"x \"a b", {L"x", L"a b"}},
        SplitCase{"SlashOptionsAreWords", L"x /? /json", {L"x", L"/?", L"/json"}},
        SplitCase{"Unicode", L"x caf\u00E9 \u0416.RUN", {L"x", L"caf\u00E9", L"\u0416.RUN"}}),
    xolrc::test::RowName());

}  // namespace
}  // namespace xolrc::cli::test

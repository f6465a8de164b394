// XOLRC.exe worked from outside with Russian texts (russian_texts.h), typed as a keyboard types
// them: the file it writes holds the very bytes xolrc-cli.exe writes for the same texts, and show
// gives the texts back. Run as the system comes (code page 1252 under Wine by default), where the
// window takes none of the Cyrillic letters, and again with code page 1251 (LC_ALL=ru_RU.UTF-8).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "missing_prerequisite.h"
#include "program_run.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "russian_texts.h"
#include "temp_dir.h"
#include "tool_fixture.h"
#include "tool_session.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

class StoredTextInTheWindow : public ToolWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::isTheExpectedCodePage());
        if (::GetACP() != 1251 && ::GetACP() != 1252) {
            XOLRC_MISSING_PREREQUISITE(
                "code page 1251 or 1252, for which this is written; this system has "
                << ::GetACP());
        }
        ToolWindowTest::SetUp();
    }

    test::ProcessRun runCli(const std::vector<std::string>& arguments) const {
        return test::runProgram(XOLRC_CLI_EXECUTABLE, arguments, folder_.path());
    }

    test::TempDir folder_;
};

TEST_F(StoredTextInTheWindow, TypedCyrillicIsStoredAsTheCliStoresIt) {
    ASSERT_TRUE(tool().focusBecomes(form().edtProgram));
    typeText(test::kRussianProgram);
    if (::GetACP() == 1252) {
        // Every Cyrillic letter is refused as it is typed; the rest gets in.
        EXPECT_TRUE(tool().textBecomes(form().edtProgram, L".exe"))
            << shown(textOf(form().edtProgram));
        return;
    }
    ASSERT_TRUE(tool().textBecomes(form().edtProgram, test::kRussianProgram))
        << shown(textOf(form().edtProgram));
    pressKey(VK_TAB);
    ASSERT_TRUE(tool().focusBecomes(form().edtCmdLine));
    typeText(test::kRussianCmdLine);
    ASSERT_TRUE(tool().textBecomes(form().edtCmdLine, test::kRussianCmdLine))
        << shown(textOf(form().edtCmdLine));

    ASSERT_TRUE(tool().tabToButton()) << tool().describeFocus();
    pressKey(VK_SPACE);
    const HWND dialog = tool().waitForSaveDialog();
    ASSERT_NE(dialog, nullptr) << "the save dialog does not open";
    const std::filesystem::path windowFile = folder_.file("window.RUN");
    ASSERT_TRUE(tool().answerSaveDialog(dialog, windowFile.wstring())) << "the dialog stays open";
    // Once the focus is back on the button and the window takes the next key, the click has
    // been handled and the file written.
    EXPECT_TRUE(tool().focusBecomes(form().btnCreatePgm)) << tool().describeFocus();
    EXPECT_TRUE(tool().tabOnward()) << tool().describeFocus();
    EXPECT_TRUE(tool().showsOnlyItsWindows()) << "a successful click shows no message";

    const std::string cliFile = test::utf8Path(folder_.file("cli.RUN"));
    const test::ProcessRun create = runCli({"create", "-p", test::kRussianProgramUtf8, "-c",
                                            test::kRussianCmdLineUtf8, "-o", cliFile});
    ASSERT_EQ(create.exitCode, 0) << create.err;
    const test::Bytes written = test::readFileBytes(windowFile);
    EXPECT_EQ(written, test::readFileBytes(folder_.file("cli.RUN")));
    EXPECT_EQ(written, test::filledRunProgram(runTemplate(), test::kRussianProgram1251,
                                              test::kRussianCmdLine1251));

    const test::ProcessRun show = runCli({"show", test::utf8Path(windowFile)});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(test::shownLines(show.out), "program: " + test::kRussianProgramUtf8 +
                                              "\ncmdline: " + test::kRussianCmdLineUtf8 + "\n");
}

}  // namespace
}  // namespace xolrc::driver

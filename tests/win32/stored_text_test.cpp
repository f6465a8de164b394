// The stored-text rule in xolrc-cli.exe: Russian texts stored in the system's ANSI code page.
// Run once as the system comes (code page 1252 under Wine by default), where create refuses
// them, and once with code page 1251 (Wine under LC_ALL=ru_RU.UTF-8), where create stores
// them and show gives them back. The window's side is stored_text_window_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "missing_prerequisite.h"
#include "program_run.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "russian_texts.h"
#include "temp_dir.h"

namespace xolrc {
namespace {

class StoredTextEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::isTheExpectedCodePage());
        if (::GetACP() != 1251 && ::GetACP() != 1252) {
            XOLRC_MISSING_PREREQUISITE(
                "code page 1251 or 1252, for which this is written; this system has "
                << ::GetACP());
        }
    }

    static bool cyrillicCodePage() { return ::GetACP() == 1251; }

    test::ProcessRun runCli(const std::vector<std::string>& arguments) const {
        return test::runProgram(XOLRC_CLI_EXECUTABLE, arguments, dir.path());
    }

    test::TempDir dir;
};

TEST_F(StoredTextEndToEnd, CliCreateAndShow) {
    const std::string file = test::utf8Path(dir.file("cli.RUN"));
    const test::ProcessRun create = runCli(
        {"create", "-p", test::kRussianProgramUtf8, "-c", test::kRussianCmdLineUtf8, "-o", file});
    if (!cyrillicCodePage()) {
        EXPECT_EQ(create.exitCode, 64);
        EXPECT_NE(create.err.find("cannot be written in code page 1252"), std::string::npos)
            << create.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("cli.RUN")));
        return;
    }
    ASSERT_EQ(create.exitCode, 0) << create.err;
    EXPECT_EQ(test::readFileBytes(dir.file("cli.RUN")),
              test::filledRunProgram(runTemplate(), test::kRussianProgram1251,
                                     test::kRussianCmdLine1251));

    const test::ProcessRun show = runCli({"show", file});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(test::shownLines(show.out), "program: " + test::kRussianProgramUtf8 +
                                              "\ncmdline: " + test::kRussianCmdLineUtf8 + "\n");
}

}  // namespace
}  // namespace xolrc

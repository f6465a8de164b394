// The built xolrc-cli run as a real process: exit codes, stdout, stderr and the bytes it
// writes, checked with cmp against the template.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "file_bytes.h"
#include "program_run.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "run_template_layout.h"
#include "temp_dir.h"

namespace xolrc::cli::test {
namespace {

using xolrc::test::Bytes;
using xolrc::test::filledRunProgram;
using xolrc::test::insidePlaceholder;
using xolrc::test::ProcessRun;
using xolrc::test::readFileBytes;
using xolrc::test::runProgram;
using xolrc::test::TempDir;
using xolrc::test::utf8Path;
using xolrc::test::writeFileBytes;

ProcessRun runTool(const std::vector<std::string>& arguments, const TempDir& folder) {
    return runProgram(XOLRC_CLI_EXECUTABLE, arguments, folder.path());
}

TEST(Process, CreateChangesOnlyThePlaceholdersAndShowReadsThemBack) {
    const TempDir folder;
    const std::string output = utf8Path(folder.path() / "notepad.RUN");
    const std::string original = utf8Path(folder.path() / "template.bin");
    writeFileBytes(original, runTemplate());

    const ProcessRun create =
        runTool({"create", "-p", "notepad.exe", "-c", "é €", "-o", output}, folder);
    ASSERT_EQ(create.exitCode, kExitSuccess) << create.err;
    EXPECT_EQ(create.out, "");
    EXPECT_EQ(create.err, "");
    EXPECT_EQ(readFileBytes(output), filledRunProgram(runTemplate(), "notepad.exe", "\xE9 \x80"));

    // cmp -l lists every differing byte as "offset(1-based) old new" and exits 1.
    const ProcessRun cmp = runProgram("cmp", {"-l", original, output}, folder.path());
    EXPECT_EQ(cmp.exitCode, 1) << cmp.err;
    std::istringstream differences(cmp.out);
    std::size_t offset = 0;
    std::string oldByte;
    std::string newByte;
    std::size_t count = 0;
    while (differences >> offset >> oldByte >> newByte) {
        EXPECT_TRUE(insidePlaceholder(offset - 1)) << "offset " << offset - 1;
        ++count;
    }
    EXPECT_EQ(count, layout::kProgramPlaceholderWidth + layout::kCmdLinePlaceholderWidth);

    const ProcessRun show = runTool({"show", output}, folder);
    EXPECT_EQ(show.exitCode, kExitSuccess);
    EXPECT_EQ(show.out, "program: notepad.exe\ncmdline: é €\n");
    EXPECT_EQ(show.err, "");
}

TEST(Process, ExitCodesAndMessages) {
    const TempDir folder;
    const std::string inMissingFolder = utf8Path(folder.path() / "missing" / "out.RUN");
    const std::string overWidth = utf8Path(folder.path() / "long.RUN");
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string errStart;
    } cases[] = {
        {{"create", "-o", inMissingFolder},
         kExitFileError,
         "",
         "xolrc-cli: Cannot create file " + inMissingFolder + "\n"},
        {{"create", "-o", overWidth, "-c", std::string(81, 'c')},
         kExitUsage,
         "",
         "xolrc-cli: --cmdline is 81 characters long"},
        {{"show", inMissingFolder},
         kExitFileError,
         "",
         "xolrc-cli: Cannot open file " + inMissingFolder + "\n"},
        {{"--version"}, kExitSuccess, "1.0.0.0\n", ""},
        {{}, kExitUsage, "", "Writes and reads run programs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        const ProcessRun run = runTool(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
        EXPECT_EQ(run.err.empty(), c.errStart.empty()) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(overWidth));
}

}  // namespace
}  // namespace xolrc::cli::test

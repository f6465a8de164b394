// The built xolrc-cli run as a real process: exit codes, stdout, stderr and the bytes it
// writes, checked with cmp against the template.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_test_files.h"
#include "exit_codes.h"

extern char** environ;

namespace xolrc::cli::test {
namespace {

struct ProcessRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readText(const std::filesystem::path& path) {
    const Bytes bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Runs program (looked up in PATH when it has no slash) with stdout and stderr caught
// in files of the folder.
ProcessRun runProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const TempFolder& folder) {
    const std::string outPath = utf8(folder.path() / "stdout.txt");
    const std::string errPath = utf8(folder.path() / "stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProcessRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readText(outPath);
    run.err = readText(errPath);
    return run;
}

ProcessRun runTool(const std::vector<std::string>& arguments, const TempFolder& folder) {
    return runProcess(XOLRC_CLI_EXECUTABLE, arguments, folder);
}

bool insidePlaceholder(std::size_t offset) {
    return (offset >= layout::kProgramPlaceholderOffset &&
            offset < layout::kProgramPlaceholderOffset + layout::kProgramPlaceholderWidth) ||
           (offset >= layout::kCmdLinePlaceholderOffset &&
            offset < layout::kCmdLinePlaceholderOffset + layout::kCmdLinePlaceholderWidth);
}

TEST(Process, CreateChangesOnlyThePlaceholdersAndShowReadsThemBack) {
    const TempFolder folder;
    const std::string output = utf8(folder.path() / "notepad.RUN");
    const std::string original = utf8(folder.path() / "template.bin");
    writeBytes(original, templateBytes());

    const ProcessRun create =
        runTool({"create", "-p", "notepad.exe", "-c", "é €", "-o", output}, folder);
    ASSERT_EQ(create.exitCode, kExitSuccess) << create.err;
    EXPECT_EQ(create.out, "");
    EXPECT_EQ(create.err, "");
    EXPECT_EQ(readBytes(output), expectedRunProgram("notepad.exe", "\xE9 \x80"));

    // cmp -l lists every differing byte as "offset(1-based) old new" and exits 1.
    const ProcessRun cmp = runProcess("cmp", {"-l", original, output}, folder);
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
    const TempFolder folder;
    const std::string inMissingFolder = utf8(folder.path() / "missing" / "out.RUN");
    const std::string overWidth = utf8(folder.path() / "long.RUN");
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

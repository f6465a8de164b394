// The stored-text rule on Windows, end to end: the window and xolrc-cli.exe store the same
// texts as the same bytes in the system's ANSI code page. Run once as the system comes (code
// page 1252 under Wine by default), where both refuse Cyrillic, and once with code page 1251
// (Wine under LC_ALL=ru_RU.UTF-8), where both store it and show gives it back.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "application_window.h"
#include "exit_codes.h"
#include "fXOLRC.h"
#include "file_bytes.h"
#include "program_run.h"
#include "run_program_bytes.h"
#include "run_template.h"
#include "temp_dir.h"
#include "window_test_support.h"

namespace xolrc {
namespace {

using win32::TForm1;

// "Notepad.exe" and "/p Letter No. 5.txt" in Russian, typed and pasted.
const std::wstring kProgram = L"\u0411\u043b\u043e\u043a\u043d\u043e\u0442.exe";
const std::wstring kCmdLine =
    L"/p \u041f\u0438\u0441\u044c\u043c\u043e \u2116"
    L"5.txt";
const std::string kProgramUtf8 =
    "\xD0\x91\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBD\xD0\xBE\xD1\x82"
    ".exe";
const std::string kCmdLineUtf8 =
    "/p \xD0\x9F\xD0\xB8\xD1\x81\xD1\x8C\xD0\xBC\xD0\xBE \xE2\x84\x96"
    "5.txt";
// The same texts in code page 1251.
const std::string kProgram1251 =
    "\xC1\xEB\xEE\xEA\xED\xEE\xF2"
    ".exe";
const std::string kCmdLine1251 =
    "/p \xCF\xE8\xF1\xFC\xEC\xEE \xB9"
    "5.txt";

class StoredTextEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The run meant for another code page must not pass by testing this one.
        wchar_t expected[16] = {};
        if (::GetEnvironmentVariableW(L"XOLRC_EXPECT_CODE_PAGE", expected, 16) != 0) {
            ASSERT_EQ(std::to_wstring(::GetACP()), expected)
                << "the ANSI code page is not the one this run is for (is the locale missing?)";
        }
        if (::GetACP() != 1251 && ::GetACP() != 1252) {
            GTEST_SKIP() << "written for code pages 1251 and 1252, this system has " << ::GetACP();
        }
    }

    static bool cyrillicCodePage() { return ::GetACP() == 1251; }

    test::ProcessRun runCli(const std::vector<std::string>& arguments) const {
        return test::runProgram(XOLRC_CLI_EXECUTABLE, arguments, dir.path());
    }

    test::TempDir dir;
};

// What show prints, its lines ended as on every system: stdout in text mode writes CR LF
// on Windows.
std::string shownLines(std::string out) {
    std::erase(out, '\r');
    return out;
}

// Types into the edit one WM_CHAR a character, as the keyboard delivers them.
void typeInto(HWND edit, const std::wstring& text) {
    for (const wchar_t character : text) {
        ::SendMessageW(edit, WM_CHAR, character, 0);
    }
}

// Pastes as Ctrl+V does: the text on the clipboard, then WM_PASTE to the edit.
bool pasteInto(HWND edit, const std::wstring& text) {
    if (!driver::setClipboardText(edit, text)) {
        return false;
    }
    ::SendMessageW(edit, WM_PASTE, 0, 0);
    return true;
}

TEST_F(StoredTextEndToEnd, CliCreateAndShow) {
    const std::string file = test::utf8Path(dir.file("cli.RUN"));
    const test::ProcessRun create =
        runCli({"create", "-p", kProgramUtf8, "-c", kCmdLineUtf8, "-o", file});
    if (!cyrillicCodePage()) {
        EXPECT_EQ(create.exitCode, cli::kExitUsage);
        EXPECT_NE(create.err.find("cannot be written in code page 1252"), std::string::npos)
            << create.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("cli.RUN")));
        return;
    }
    ASSERT_EQ(create.exitCode, cli::kExitSuccess) << create.err;
    EXPECT_EQ(test::readFileBytes(dir.file("cli.RUN")),
              test::filledRunProgram(runTemplate(), kProgram1251, kCmdLine1251));

    const test::ProcessRun show = runCli({"show", file});
    EXPECT_EQ(show.exitCode, cli::kExitSuccess) << show.err;
    EXPECT_EQ(shownLines(show.out),
              "program: " + kProgramUtf8 + "\ncmdline: " + kCmdLineUtf8 + "\n");
}

TEST_F(StoredTextEndToEnd, WindowWritesWhatTheCliWrites) {
    if (!test::haveDisplay()) {
        GTEST_SKIP() << "no X display for Wine";
    }
    win32::ApplicationWindow application(::GetModuleHandleW(nullptr));
    TForm1 form(application);
    // Editing keys arrive as control characters and still work.
    typeInto(form.edtProgram.handle, L"x\b");
    ASSERT_EQ(test::textOf(form.edtProgram.handle), L"") << "Backspace took effect";
    typeInto(form.edtProgram.handle, kProgram);
    ASSERT_TRUE(pasteInto(form.edtCmdLine.handle, kCmdLine)) << "no clipboard";
    if (!cyrillicCodePage()) {
        // Each Cyrillic letter typed is refused, and the paste that holds them is refused
        // whole.
        EXPECT_EQ(test::textOf(form.edtProgram.handle), L".exe");
        EXPECT_EQ(test::textOf(form.edtCmdLine.handle), L"");
        return;
    }
    ASSERT_EQ(test::textOf(form.edtProgram.handle), kProgram);
    ASSERT_EQ(test::textOf(form.edtCmdLine.handle), kCmdLine);

    const std::filesystem::path windowFile = dir.file("window.RUN");
    const DWORD uiThread = ::GetCurrentThreadId();
    bool dialogAnswered = false;
    {
        const test::ModalHelper helper([&] {
            const HWND dialog = test::waitForDialog(uiThread, form.handle());
            if (dialog == nullptr) {
                return;
            }
            ::SendMessageW(::GetDlgItem(dialog, 0x47C), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(windowFile.c_str()));
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            dialogAnswered = test::waitForGone(dialog);
        });
        form.btnCreatePgmClick();
    }
    ASSERT_TRUE(dialogAnswered);

    const std::string cliFile = test::utf8Path(dir.file("cli.RUN"));
    const test::ProcessRun create =
        runCli({"create", "-p", kProgramUtf8, "-c", kCmdLineUtf8, "-o", cliFile});
    ASSERT_EQ(create.exitCode, cli::kExitSuccess) << create.err;
    EXPECT_EQ(test::readFileBytes(windowFile), test::readFileBytes(dir.file("cli.RUN")));
    EXPECT_EQ(test::readFileBytes(windowFile),
              test::filledRunProgram(runTemplate(), kProgram1251, kCmdLine1251));

    const test::ProcessRun show = runCli({"show", test::utf8Path(windowFile)});
    EXPECT_EQ(shownLines(show.out),
              "program: " + kProgramUtf8 + "\ncmdline: " + kCmdLineUtf8 + "\n");
}

}  // namespace
}  // namespace xolrc

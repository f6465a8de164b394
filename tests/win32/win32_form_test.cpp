// TForm1 in-process: the components as designed (frame, places, texts, ids, fonts, colour,
// styles, order, limits, the template it carries) and a click whose template lacks a
// placeholder, answered through the plain message box while the file is still held.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "application_window.h"
#include "driver/window_probe.h"
#include "fXOLRC.h"
#include "file_bytes.h"
#include "form_control_ids.h"
#include "missing_prerequisite.h"
#include "run_template.h"
#include "temp_dir.h"
#include "window_test_support.h"
#include "xolrc_version.h"

namespace xolrc {
namespace {

using win32::TForm1;

class Win32Form : public ::testing::Test {
protected:
    void SetUp() override {
        XOLRC_REQUIRE_DISPLAY();
        application.emplace(::GetModuleHandleW(nullptr));
    }

    std::optional<win32::ApplicationWindow> application;
};

LOGFONTW fontOf(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    ::GetObjectW(handle, sizeof font, &font);
    return font;
}

TEST_F(Win32Form, ComponentsAsDesigned) {
    const TForm1 form(*application);
    const HWND window = form.handle();
    EXPECT_FALSE(::IsWindowVisible(window)) << "shown only by the start-up";
    EXPECT_EQ(test::textOf(window), L"XOL Run Create - by Yastrel");
    EXPECT_EQ(::GetWindow(window, GW_OWNER), application->handle());
    EXPECT_EQ(::GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

    EXPECT_EQ(driver::rectText(driver::frameOf(window)), "207,114 498x216");

    struct Component {
        const char* name;
        HWND handle;
        int id;
        LONG fontHeight;
        const char* place;  // in the window's client area: left,top widthxheight
        const wchar_t* text;
    };
    const Component components[] = {
        {"edtProgram", form.edtProgram.handle, win32::kEdtProgramId, -11, "108,59 324x21", L""},
        {"edtCmdLine", form.edtCmdLine.handle, win32::kEdtCmdLineId, -11, "108,95 324x21", L""},
        {"lblProgram", form.lblProgram.handle, win32::kLblProgramId, -11, "29,63 39x13",
         L"Program"},
        {"lblCmdLine", form.lblCmdLine.handle, win32::kLblCmdLineId, -11, "29,99 70x13",
         L"Command Line"},
        {"btnCreatePgm", form.btnCreatePgm.handle, win32::kBtnCreatePgmId, -11, "294,133 136x25",
         L"Create VEQ Program"},
        {"Label1", form.Label1.handle, win32::kLabel1Id, -21, "29,13 429x24",
         L"Create a VEQ program to run a  NON-XOL program"},
    };
    for (const Component& component : components) {
        SCOPED_TRACE(component.name);
        ASSERT_NE(component.handle, nullptr);
        EXPECT_EQ(::GetDlgItem(window, component.id), component.handle);
        EXPECT_EQ(driver::rectText(driver::placeInParent(component.handle)), component.place);
        EXPECT_EQ(test::textOf(component.handle), component.text);
        const LOGFONTW font = fontOf(component.handle);
        EXPECT_EQ(font.lfHeight, component.fontHeight);
        EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
        EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
    }

    // Tab order: the two fields, then the button, then round again.
    EXPECT_EQ(::GetNextDlgTabItem(window, form.edtProgram.handle, FALSE), form.edtCmdLine.handle);
    EXPECT_EQ(::GetNextDlgTabItem(window, form.edtCmdLine.handle, FALSE), form.btnCreatePgm.handle);
    EXPECT_EQ(::GetNextDlgTabItem(window, form.btnCreatePgm.handle, FALSE), form.edtProgram.handle);
    EXPECT_EQ(::SendMessageW(form.edtProgram.handle, EM_GETLIMITTEXT, 0, 0), 40);
    EXPECT_EQ(::SendMessageW(form.edtCmdLine.handle, EM_GETLIMITTEXT, 0, 0), 80);
    for (const HWND edit : {form.edtProgram.handle, form.edtCmdLine.handle}) {
        const DWORD style = driver::styleOf(edit);
        EXPECT_NE(style & ES_AUTOHSCROLL, 0u) << "the field scrolls sideways";
        EXPECT_NE(style & WS_TABSTOP, 0u);
        EXPECT_EQ(style & ES_MULTILINE, 0u);
    }
    EXPECT_NE(driver::styleOf(form.btnCreatePgm.handle) & WS_TABSTOP, 0u);
    EXPECT_NE(win32::kBtnCreatePgmId, IDOK) << "Enter in a field would press the button";
    EXPECT_NE(win32::kBtnCreatePgmId, IDCANCEL) << "Esc in a field would press the button";

    const auto templateBytes = runTemplate();
    EXPECT_TRUE(std::equal(form.eData1.begin(), form.eData1.end(), templateBytes.begin(),
                           templateBytes.end()));
}

// An input method's accepted character is in the field as soon as it is sent, not by a
// WM_CHAR posted for later: come after a refused character sent right behind it, that one
// would put the refused character's tip away.
TEST_F(Win32Form, InputMethodsAcceptedCharacterIsInTheFieldAtOnce) {
    win32::TForm1 form(*application);
    const HWND program = form.edtProgram.handle;
    ::SendMessageW(program, WM_IME_CHAR, L'y', 1);
    EXPECT_EQ(test::textOf(program), L"y");
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::DispatchMessageW(&message);
    }
    EXPECT_EQ(test::textOf(program), L"y") << "the character went in twice";
}

// What the helper thread saw while the boxes were up.
struct Seen {
    bool dialogOpened = false;
    std::wstring boxCaption;
    std::wstring boxText;
    DWORD openErrorWhileShown = ERROR_SUCCESS;
    bool mainDisabledWhileShown = false;
};

TEST_F(Win32Form, MissingPlaceholderIsShownWhileTheFileIsHeld) {
    const std::string corrupt = "a template without any placeholder";
    TForm1 form(*application, test::asSpan(corrupt));
    const test::TempDir dir;
    const std::filesystem::path path = dir.file("corrupt.RUN");
    const DWORD uiThread = ::GetCurrentThreadId();
    Seen seen;
    {
        const test::ModalHelper helper([&] {
            const HWND dialog = test::waitForDialog(uiThread, form.handle());
            if (dialog == nullptr) {
                return;
            }
            seen.dialogOpened = true;
            ::SendMessageW(::GetDlgItem(dialog, 0x47C), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(path.c_str()));
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            if (!test::waitForGone(dialog)) {
                return;
            }
            const HWND box = test::waitForDialog(uiThread, form.handle());
            if (box == nullptr) {
                return;
            }
            seen.boxCaption = test::textOf(box);
            seen.boxText = test::textOf(test::childOfClass(box, L"Static"));
            seen.mainDisabledWhileShown = !::IsWindowEnabled(form.handle());
            const HANDLE other = ::CreateFileW(
                path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            seen.openErrorWhileShown =
                other == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
            if (other != INVALID_HANDLE_VALUE) {
                ::CloseHandle(other);
            }
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        form.btnCreatePgmClick();
    }
    ASSERT_TRUE(seen.dialogOpened);
    EXPECT_EQ(seen.boxCaption, L"XOL Run Create");
    EXPECT_EQ(seen.boxText, L"ERROR - Program is corrupted.  Placeholder not found. (P)");
    EXPECT_TRUE(seen.mainDisabledWhileShown);
    EXPECT_EQ(seen.openErrorWhileShown, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(test::readFileBytes(path), test::bytesOf(corrupt));
    EXPECT_TRUE(::IsWindowEnabled(form.handle()));
}

}  // namespace
}  // namespace xolrc

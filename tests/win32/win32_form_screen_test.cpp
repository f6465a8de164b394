// TForm1 in-process for other screens and for screen readers: WM_DPICHANGED lays the window
// out for the new dpi and back, and MSAA names each field after its own label.
#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <optional>
#include <string>

#include "driver/window_probe.h"
#include "form_fixture.h"
#include "window_test_support.h"

namespace xolrc {
namespace {

using Win32FormScreen = test::Form1Test;

LONG fontHeightOf(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    ::GetObjectW(handle, sizeof font, &font);
    return font.lfHeight;
}

void moveToDpi(HWND window, int dpi, RECT suggested) {
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
}

// As a move onto a 144-dpi monitor would, and back onto a 96-dpi one.
TEST_F(Win32FormScreen, FollowsTheDpiOfTheMonitorItMovesTo) {
    const HWND window = form->handle();
    moveToDpi(window, 144, {311, 171, 311 + 747, 171 + 324});
    EXPECT_EQ(driver::rectText(driver::placeInParent(form->edtProgram.handle)), "162,89 486x32");
    EXPECT_EQ(driver::rectText(driver::placeInParent(form->edtCmdLine.handle)), "162,143 486x32");
    EXPECT_EQ(driver::rectText(driver::placeInParent(form->btnCreatePgm.handle)), "441,200 204x38");
    EXPECT_EQ(driver::placeInParent(form->lblProgram.handle).left, 44);
    EXPECT_EQ(driver::placeInParent(form->Label1.handle).top, 20);
    for (const HWND control :
         {form->edtProgram.handle, form->edtCmdLine.handle, form->lblProgram.handle,
          form->lblCmdLine.handle, form->btnCreatePgm.handle}) {
        EXPECT_EQ(fontHeightOf(control), -17);
    }
    EXPECT_EQ(fontHeightOf(form->Label1.handle), -32);
    const RECT at144 = driver::frameOf(window);
    EXPECT_EQ(at144.left, 311);
    EXPECT_EQ(at144.top, 171);
    EXPECT_EQ(at144.bottom - at144.top, 324);
    EXPECT_GE(at144.right - at144.left, 747);

    // Back at 96 dpi every pixel is as designed, whatever the window grew by at 144; Windows
    // suggests the size scaled by 96/144, rounded as MulDiv does.
    moveToDpi(window, 96, {207, 114, 207 + ::MulDiv(at144.right - at144.left, 96, 144), 114 + 216});
    EXPECT_EQ(driver::rectText(driver::frameOf(window)), "207,114 498x216");
    EXPECT_EQ(driver::rectText(driver::placeInParent(form->Label1.handle)), "29,13 429x24");
    EXPECT_EQ(driver::rectText(driver::placeInParent(form->edtProgram.handle)), "108,59 324x21");
    EXPECT_EQ(driver::rectText(driver::placeInParent(form->btnCreatePgm.handle)), "294,133 136x25");
    EXPECT_EQ(fontHeightOf(form->edtProgram.handle), -11);
    EXPECT_EQ(fontHeightOf(form->Label1.handle), -21);
}

TEST_F(Win32FormScreen, ScreenReadersHearEachFieldsOwnLabel) {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    ::ShowWindow(form->handle(), SW_SHOWNORMAL);
    EXPECT_EQ(test::accessibleName(form->edtProgram.handle), L"Program");
    EXPECT_EQ(test::accessibleName(form->edtCmdLine.handle), L"Command Line");
    EXPECT_EQ(test::accessibleName(form->btnCreatePgm.handle), L"Create VEQ Program");
    ::CoUninitialize();
}

}  // namespace
}  // namespace xolrc

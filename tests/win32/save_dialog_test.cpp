// SaveDialog in-process: a remembered path longer than the name buffer still lets the dialog
// open, with the path cut to what fits; a cancelled dialog gives no name.
#include <windows.h>

#include <commdlg.h>

#include <gtest/gtest.h>

#include <string>

#include "save_dialog.h"
#include "window_test_support.h"

namespace xolrc {
namespace {

TEST(SaveDialog, LongRememberedPathStillOpensTheDialog) {
    if (!test::haveDisplay()) {
        GTEST_SKIP() << "no X display for Wine";
    }
    win32::SaveDialog dialog{L"RUN", std::wstring(L"*.RUN\0", 6),
                             OFN_HIDEREADONLY | OFN_ENABLESIZING};
    const std::string longPath = "C:\\" + std::string(280, 'd') + "\\out.RUN";
    const DWORD uiThread = ::GetCurrentThreadId();
    bool opened = false;
    std::optional<std::string> chosen;
    {
        const test::ModalHelper helper([&] {
            const HWND window = test::waitForDialog(uiThread, nullptr);
            opened = window != nullptr;
            if (opened) {
                ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            }
        });
        chosen = dialog.execute(nullptr, longPath);
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(chosen, std::nullopt);
}

}  // namespace
}  // namespace xolrc

// SaveDialog in-process: a remembered path longer than the name buffer still lets the dialog
// open, with the path cut to what fits; a cancelled dialog gives no name.
#include <windows.h>

#include <commdlg.h>

#include <gtest/gtest.h>

#include <string>

#include "driver/window_probe.h"
#include "missing_prerequisite.h"
#include "save_dialog.h"
#include "window_test_support.h"

namespace xolrc {
namespace {

TEST(SaveDialog, LongRememberedPathStillOpensTheDialog) {
    XOLRC_REQUIRE_DISPLAY();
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

struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

Frame frameOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Where the rule puts a dialog of this size on the window's monitor: centred across, a third
// of the way down.
bool placedByTheRule(HWND dialog) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcMonitor;
    const Frame frame = frameOf(dialog);
    return frame.left == area.left + (area.right - area.left - frame.width) / 2 &&
           frame.top == area.top + (area.bottom - area.top - frame.height) / 3;
}

// The dialog keeps the size the user gave it for the next time; it is then placed for that
// size, not for the one it was first made with.
TEST(SaveDialog, ComesBackAtTheDraggedSizeAndIsPlacedForIt) {
    XOLRC_REQUIRE_DISPLAY();
    const win32::SaveDialog dialog{L"RUN", std::wstring(L"*.RUN\0", 6),
                                   OFN_HIDEREADONLY | OFN_ENABLESIZING};
    const DWORD uiThread = ::GetCurrentThreadId();
    Frame first;
    Frame dragged;
    bool firstPlaced = false;
    {
        const test::ModalHelper helper([&] {
            const HWND window = test::waitForDialog(uiThread, nullptr);
            if (window == nullptr) {
                return;
            }
            firstPlaced = driver::waitUntil([&] { return placedByTheRule(window); });
            first = frameOf(window);
            // As a drag of the frame ends: a new size, the place the drag left.
            ::SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
            ::SetWindowPos(window, nullptr, first.left + 13, first.top + 7, first.width + 150,
                           first.height + 90, SWP_NOZORDER | SWP_NOACTIVATE);
            ::SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
            dragged = frameOf(window);
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dialog.execute(nullptr, ""), std::nullopt);
    }
    ASSERT_TRUE(firstPlaced);
    ASSERT_GT(dragged.width, first.width);

    Frame second;
    bool secondPlaced = false;
    {
        const test::ModalHelper helper([&] {
            const HWND window = test::waitForDialog(uiThread, nullptr);
            if (window == nullptr) {
                return;
            }
            secondPlaced = driver::waitUntil([&] { return placedByTheRule(window); });
            second = frameOf(window);
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dialog.execute(nullptr, ""), std::nullopt);
    }
    EXPECT_EQ(second.width, dragged.width);
    EXPECT_EQ(second.height, dragged.height);
    EXPECT_TRUE(secondPlaced) << second.left << "," << second.top << " " << second.width << "x"
                              << second.height;
}

}  // namespace
}  // namespace xolrc

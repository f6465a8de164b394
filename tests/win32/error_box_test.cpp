// The error box in-process: a long name without spaces is wrapped inside the box and shown
// whole, above the button; a short text leaves the box wide enough for its whole caption.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "driver/window_probe.h"
#include "error_box.h"
#include "missing_prerequisite.h"
#include "window_test_support.h"

namespace xolrc {
namespace {

struct ErrorBoxView {
    bool opened = false;
    RECT frame{};
    RECT client{};
    RECT text{};    // in the client area
    RECT button{};  // in the client area
    int textHeightNeeded = 0;
    std::wstring shownText;
};

ErrorBoxView lookAt(HWND box) {
    ErrorBoxView view;
    view.opened = true;
    ::GetWindowRect(box, &view.frame);
    ::GetClientRect(box, &view.client);
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        ::GetClassNameW(child, name, 16);
        const auto style = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE));
        if (::lstrcmpiW(name, L"Button") == 0 && (style & WS_VISIBLE) != 0) {
            view.button = driver::placeInParent(child);
        } else if (::lstrcmpiW(name, L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON &&
                   !test::textOf(child).empty()) {
            view.shownText = test::textOf(child);
            view.text = driver::placeInParent(child);
            // The height the text needs at the control's width, breaking long words.
            const HDC dc = ::GetDC(child);
            const HGDIOBJ previous = ::SelectObject(
                dc, reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0)));
            RECT needed{0, 0, view.text.right - view.text.left, 0};
            ::DrawTextW(dc, view.shownText.c_str(), -1, &needed,
                        DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
            ::SelectObject(dc, previous);
            ::ReleaseDC(child, dc);
            view.textHeightNeeded = needed.bottom - needed.top;
        }
    }
    return view;
}

ErrorBoxView showAndLook(const std::wstring& text) {
    const DWORD uiThread = ::GetCurrentThreadId();
    ErrorBoxView view;
    {
        const test::ModalHelper helper([&] {
            const HWND box = test::waitForDialog(uiThread, nullptr);
            if (box == nullptr) {
                return;
            }
            view = lookAt(box);
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        win32::showErrorBox(nullptr, nullptr, text);
    }
    return view;
}

class ErrorBox : public ::testing::Test {
protected:
    void SetUp() override { XOLRC_REQUIRE_DISPLAY(); }
};

TEST_F(ErrorBox, LongNameWithoutSpacesIsShownWhole) {
    const std::wstring text = L"Cannot create file C:\\" + std::wstring(300, L'W') + L".RUN.";
    const ErrorBoxView view = showAndLook(text);
    ASSERT_TRUE(view.opened);
    EXPECT_EQ(view.shownText, text);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    EXPECT_GE(view.frame.left, screen.left);
    EXPECT_LE(view.frame.right, screen.right) << "the box is wider than the screen";
    EXPECT_LE(view.frame.bottom, screen.bottom);
    EXPECT_LE(view.text.right, view.client.right);
    EXPECT_LE(view.textHeightNeeded, view.text.bottom - view.text.top) << "the text is cut";
    EXPECT_GE(view.button.top, view.text.bottom)
        << "the button covers the text: " << view.text.top << "-" << view.text.bottom;
    EXPECT_LE(view.button.bottom, view.client.bottom);
    EXPECT_LE(view.button.right, view.client.right);
}

TEST_F(ErrorBox, ShortTextStillShowsTheWholeCaption) {
    const ErrorBoxView view = showAndLook(L"x");
    ASSERT_TRUE(view.opened);
    EXPECT_GE(view.frame.right - view.frame.left,
              test::frameWidthShowingCaption(L"XOL Run Create"));
}

}  // namespace
}  // namespace xolrc

// The plain message box: caption, message font, no icon, one "OK" that is default and
// cancel, the text wrapped to half the screen, centred; every way of dismissing it ends it.
#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <cstddef>
#include <string>
#include <utility>

#include "missing_prerequisite.h"
#include "plain_box_layout.h"
#include "plain_message_box.h"
#include "window_test_support.h"

namespace xolrc {
namespace {

struct BoxView {
    bool opened = false;
    std::wstring caption;
    std::wstring text;
    LOGFONTW textFont{};
    int statics = 0;
    bool hasIcon = false;
    int buttons = 0;
    std::wstring buttonText;
    int buttonId = 0;
    bool buttonIsDefault = false;
    LRESULT defaultId = 0;
    RECT frame{};
    RECT textFrame{};
    std::wstring textAccessibleName;
    bool gone = false;
};

BoxView lookAt(HWND box) {
    BoxView view;
    view.opened = true;
    view.caption = test::textOf(box);
    view.defaultId = ::SendMessageW(box, DM_GETDEFID, 0, 0);
    ::GetWindowRect(box, &view.frame);
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        ::GetClassNameW(child, name, 32);
        const auto style = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE));
        if (::lstrcmpiW(name, L"Static") == 0) {
            ++view.statics;
            if ((style & SS_TYPEMASK) == SS_ICON) {
                view.hasIcon = true;
                continue;
            }
            view.text = test::textOf(child);
            view.textAccessibleName = test::accessibleName(child);
            ::GetWindowRect(child, &view.textFrame);
            const auto font = reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0));
            ::GetObjectW(font, sizeof view.textFont, &view.textFont);
        } else if (::lstrcmpiW(name, L"Button") == 0) {
            ++view.buttons;
            view.buttonText = test::textOf(child);
            view.buttonId = ::GetDlgCtrlID(child);
            view.buttonIsDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        }
    }
    return view;
}

enum class Dismissal { okClick, enterKey, escapeKey, closeBox };

void dismiss(HWND box, Dismissal how) {
    const HWND button = test::childOfClass(box, L"Button");
    switch (how) {
        case Dismissal::okClick:
            ::SendMessageW(button, BM_CLICK, 0, 0);
            break;
        case Dismissal::enterKey:
        case Dismissal::escapeKey: {
            // Keys reach the focused button; the box's dialog manager turns them into commands.
            const WPARAM key = how == Dismissal::enterKey ? VK_RETURN : VK_ESCAPE;
            ::PostMessageW(button, WM_KEYDOWN, key, 1);
            ::PostMessageW(button, WM_KEYUP, key, 0xC0000001);
            break;
        }
        case Dismissal::closeBox:
            ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
    }
}

BoxView showAndDismiss(const std::wstring& text, Dismissal how) {
    const DWORD uiThread = ::GetCurrentThreadId();
    BoxView view;
    {
        const test::ModalHelper helper([&] {
            const HWND box = test::waitForDialog(uiThread, nullptr);
            if (box == nullptr) {
                return;
            }
            const HRESULT com = ::CoInitialize(nullptr);
            view = lookAt(box);
            if (SUCCEEDED(com)) {
                ::CoUninitialize();
            }
            dismiss(box, how);
            view.gone = test::waitForGone(box);
            if (!view.gone) {
                ::EndDialog(box, IDABORT);  // let the test end
            }
        });
        win32::showPlainMessageBox(::GetModuleHandleW(nullptr), nullptr, text);
    }
    return view;
}

RECT primaryMonitor() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

class PlainMessageBox : public ::testing::Test {
protected:
    void SetUp() override { XOLRC_REQUIRE_DISPLAY(); }
};

TEST_F(PlainMessageBox, LooksAsDesigned) {
    const std::wstring text = L"ERROR - Program is corrupted.  Placeholder not found. (P)";
    const BoxView view = showAndDismiss(text, Dismissal::okClick);
    ASSERT_TRUE(view.opened);
    EXPECT_TRUE(view.gone);
    EXPECT_EQ(view.caption, L"XOL Run Create");
    EXPECT_EQ(view.text, text);
    EXPECT_EQ(view.textAccessibleName, text) << "a screen reader reads the text";
    EXPECT_FALSE(view.hasIcon);
    EXPECT_EQ(view.statics, 1);
    EXPECT_EQ(view.buttons, 1);
    EXPECT_EQ(view.buttonText, L"OK");
    EXPECT_EQ(view.buttonId, IDOK);
    EXPECT_TRUE(view.buttonIsDefault);
    EXPECT_EQ(view.defaultId, MAKELRESULT(IDOK, DC_HASDEFID));

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    EXPECT_STREQ(view.textFont.lfFaceName, metrics.lfMessageFont.lfFaceName);
    EXPECT_EQ(view.textFont.lfHeight, metrics.lfMessageFont.lfHeight);

    // Centred on the screen, since no window of the tool was active.
    const RECT screen = primaryMonitor();
    const int width = view.frame.right - view.frame.left;
    const int height = view.frame.bottom - view.frame.top;
    EXPECT_EQ(view.frame.left, screen.left + (screen.right - screen.left - width) / 2);
    EXPECT_EQ(view.frame.top, screen.top + (screen.bottom - screen.top - height) / 2);
}

TEST_F(PlainMessageBox, WrapsLongTextToHalfTheScreen) {
    const RECT screen = primaryMonitor();
    const int halfScreen = (screen.right - screen.left) / 2;
    std::wstring words;
    while (words.size() < 600) {
        words += L"placeholder ";
    }
    const std::wstring path = L"C:\\" + std::wstring(300, L'W') + L".RUN";
    for (const std::wstring& text : {words, path}) {
        const BoxView view = showAndDismiss(text, Dismissal::okClick);
        ASSERT_TRUE(view.opened);
        const int textWidth = view.textFrame.right - view.textFrame.left;
        const int textHeight = view.textFrame.bottom - view.textFrame.top;
        EXPECT_LE(textWidth, halfScreen);
        EXPECT_GT(textHeight, 3 * std::abs(view.textFont.lfHeight)) << "several lines";
        EXPECT_LE(view.frame.right - view.frame.left, screen.right - screen.left);
    }
}

// The message font's extent of a text on one line, and its line height.
struct MessageFontMeasure {
    MessageFontMeasure() {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        font = ::CreateFontIndirectW(&metrics.lfMessageFont);
        screen = ::GetDC(nullptr);
        previous = ::SelectObject(screen, font);
        TEXTMETRICW textMetrics{};
        ::GetTextMetricsW(screen, &textMetrics);
        lineHeight = textMetrics.tmHeight;
    }
    ~MessageFontMeasure() {
        ::SelectObject(screen, previous);
        ::ReleaseDC(nullptr, screen);
        ::DeleteObject(font);
    }
    MessageFontMeasure(const MessageFontMeasure&) = delete;
    MessageFontMeasure& operator=(const MessageFontMeasure&) = delete;

    int width(const std::wstring& text) const {
        SIZE size{};
        ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    HFONT font;
    HDC screen;
    HGDIOBJ previous;
    int lineHeight = 0;
};

// Both sides of the wrap width: words just narrower than half the screen stay on one line,
// a letter more and they take two.
TEST_F(PlainMessageBox, WrapsJustOverHalfTheScreenAndNotJustUnder) {
    const RECT screen = primaryMonitor();
    const int halfScreen = (screen.right - screen.left) / 2;
    const MessageFontMeasure measure;
    ASSERT_GT(measure.lineHeight, 0);
    std::wstring words;
    while (measure.width(words) < 2 * halfScreen) {
        words += L"placeholder ";
    }
    std::wstring under;
    std::size_t length = 0;
    for (; length < words.size() && measure.width(words.substr(0, length + 1)) <= halfScreen;
         ++length) {
        if (words[length] != L' ') {
            under = words.substr(0, length + 1);
        }
    }
    std::wstring over = under;
    while (measure.width(over) <= halfScreen || over.back() == L' ') {
        over = words.substr(0, over.size() + 1);
    }

    for (const auto& [text, lines] : {std::pair(under, 1), std::pair(over, 2)}) {
        const BoxView view = showAndDismiss(text, Dismissal::okClick);
        ASSERT_TRUE(view.opened);
        const int textWidth = view.textFrame.right - view.textFrame.left;
        const int textHeight = view.textFrame.bottom - view.textFrame.top;
        EXPECT_LE(textWidth, halfScreen) << measure.width(text) << " wide";
        EXPECT_EQ(textHeight / measure.lineHeight, lines)
            << measure.width(text) << " wide, wrapped at " << halfScreen;
    }
}

TEST(PlainBoxLayout, TextAboveACentredButtonAndTheFrameCentred) {
    struct Case {
        const char* name;
        win32::PlainBoxMeasures measures;
        win32::PlainBoxLayout expected;
    };
    // Margins 8 and 8 dialog units, 10 between text and button, the button 50 by 14; a
    // dialog unit is a quarter of baseUnitX across and an eighth of baseUnitY down.
    const Case cases[] = {
        {"one line at 6 by 13",
         {{0, 0, 1280, 1024}, 6, 13, 300, 13, 6, 25, 150},
         {{475, 460, 330, 103}, {12, 13, 300, 13}, {124, 42, 75, 23}}},
        {"text narrower than the button",
         {{0, 0, 1280, 1024}, 6, 13, 40, 13, 6, 25, 0},
         {{587, 460, 105, 103}, {12, 13, 40, 13}, {12, 42, 75, 23}}},
        // The caption needs 160 across: the client area is 154 wide, the button centred in it.
        {"text and button narrower than the caption",
         {{0, 0, 1280, 1024}, 6, 13, 40, 13, 6, 25, 160},
         {{560, 460, 160, 103}, {12, 13, 40, 13}, {39, 42, 75, 23}}},
        {"measured wider than half the monitor",
         {{0, 0, 1280, 1024}, 6, 13, 700, 39, 6, 25, 150},
         {{305, 447, 670, 129}, {12, 13, 640, 39}, {294, 68, 75, 23}}},
        {"monitor to the right, larger font rounded as MulDiv does",
         {{1280, 0, 1024, 768}, 7, 15, 200, 15, 8, 30, 0},
         {{1674, 324, 236, 120}, {14, 15, 200, 15}, {70, 49, 88, 26}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const win32::PlainBoxLayout layout = win32::layOutPlainBox(c.measures);
        EXPECT_EQ(layout.frame, c.expected.frame);
        EXPECT_EQ(layout.text, c.expected.text);
        EXPECT_EQ(layout.button, c.expected.button);
    }
}

// However short the text, the box is wide enough for the whole caption and its close button.
TEST_F(PlainMessageBox, ShortTextStillShowsTheWholeCaption) {
    const BoxView view = showAndDismiss(L"x", Dismissal::okClick);
    ASSERT_TRUE(view.opened);
    EXPECT_GE(view.frame.right - view.frame.left,
              test::frameWidthShowingCaption(L"XOL Run Create"));
}

class PlainMessageBoxDismissal : public PlainMessageBox,
                                 public ::testing::WithParamInterface<Dismissal> {};

TEST_P(PlainMessageBoxDismissal, EndsTheBox) {
    const BoxView view = showAndDismiss(L"message", GetParam());
    ASSERT_TRUE(view.opened);
    EXPECT_TRUE(view.gone);
}

std::string dismissalName(const ::testing::TestParamInfo<Dismissal>& row) {
    switch (row.param) {
        case Dismissal::okClick:
            return "OkClick";
        case Dismissal::enterKey:
            return "Enter";
        case Dismissal::escapeKey:
            return "Escape";
        case Dismissal::closeBox:
            return "CloseBox";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Ways, PlainMessageBoxDismissal,
                         ::testing::Values(Dismissal::okClick, Dismissal::enterKey,
                                           Dismissal::escapeKey, Dismissal::closeBox),
                         dismissalName);

}  // namespace
}  // namespace xolrc

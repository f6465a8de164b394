// XOLRC.exe's refusal tips as a user meets them: a letter typed or pasted that a run program
// cannot hold shows a tip at the field naming it, a paste with one says that nothing went in,
// the next letter the field takes puts the tip away, and the limits stay silent. A screen
// reader hears each refusal: the tip's EVENT_OBJECT_SHOW comes once for each, read here as a
// screen reader gets the WinEvents, from another process.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ansi_letters.h"
#include "own_window.h"
#include "tool_fixture.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

// The tool's visible tooltip: the balloon tip, the edit's own or the one made like it.
HWND shownTip(DWORD processId) {
    for (const HWND window : visibleTopLevelWindows(processId)) {
        if (classOf(window) == L"tooltips_class32") {
            return window;
        }
    }
    return nullptr;
}

// The WinEvents of the tool's windows, as a screen reader hooks them (out of context: they
// come as messages to this thread while it waits).
class WinEventLog {
public:
    struct Event {
        DWORD event;
        std::wstring windowClass;
        std::wstring text;  // the window's text when the event came
    };

    WinEventLog(DWORD processId, DWORD first, DWORD last) {
        current() = this;
        hook_ =
            ::SetWinEventHook(first, last, nullptr, record, processId, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~WinEventLog() {
        if (hook_ != nullptr) {
            ::UnhookWinEvent(hook_);
        }
        current() = nullptr;
    }
    WinEventLog(const WinEventLog&) = delete;
    WinEventLog& operator=(const WinEventLog&) = delete;

    bool hooked() const { return hook_ != nullptr; }
    const std::vector<Event>& events() const { return events_; }

private:
    // The callback has no context of its own; one log at a time listens.
    static WinEventLog*& current() {
        static WinEventLog* log = nullptr;
        return log;
    }
    static void CALLBACK record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                                DWORD, DWORD) {
        if (current() != nullptr && window != nullptr && object == OBJID_WINDOW &&
            child == CHILDID_SELF) {
            current()->events_.push_back({event, classOf(window), textOf(window)});
        }
    }

    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Event> events_;
};

std::string describe(const WinEventLog& log) {
    std::string text;
    for (const WinEventLog::Event& event : log.events()) {
        text += std::to_string(event.event) + " " + shown(event.windowClass) + " " +
                shown(event.text) + "; ";
    }
    return text;
}

class RefusalTips : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        refused_ = refusedLetter();
        if (refused_ == 0) {
            GTEST_SKIP() << "the ANSI code page holds every letter tried";
        }
    }
    HWND waitForTip() {
        HWND tip = nullptr;
        waitUntil([&] { return (tip = shownTip(tool().processId())) != nullptr; });
        return tip;
    }

    wchar_t refused_ = 0;
};

TEST_F(RefusalTips, ATypedLetterIsNamedAtTheFieldUntilTheFieldTakesOne) {
    const HWND program = form().edtProgram;
    ASSERT_TRUE(tool().focusBecomes(program));
    typeText(std::wstring(L"ab") + refused_);
    const HWND tip = waitForTip();
    ASSERT_NE(tip, nullptr) << "no tip for a refused letter";
    EXPECT_EQ(textOf(program), L"ab");
    const std::wstring text = textOf(tip);
    EXPECT_NE(
        text.find(L"run program cannot hold the character \"" + std::wstring(1, refused_) + L"\""),
        std::wstring::npos)
        << shown(text);
    // At the field: across it, and just below or above it.
    const RECT field = frameOf(program);
    const RECT balloon = frameOf(tip);
    EXPECT_TRUE(balloon.left < field.right && balloon.right > field.left) << rectText(balloon);
    EXPECT_TRUE(balloon.top >= field.top || balloon.bottom <= field.bottom) << rectText(balloon);
    EXPECT_LE(balloon.top - field.bottom, 8) << rectText(balloon);

    typeText(L"c");
    EXPECT_TRUE(tool().textBecomes(program, L"abc"));
    EXPECT_TRUE(waitUntil([&] { return shownTip(tool().processId()) == nullptr; }))
        << "the tip stays after the field took a letter";
}

TEST_F(RefusalTips, APasteWithOneSaysNothingWentIn) {
    const HWND cmdLine = form().edtCmdLine;
    const OwnWindow clipboardOwner;
    ASSERT_TRUE(setClipboardText(clipboardOwner.handle(), L"cmd" + std::wstring(1, refused_)));
    ::SendMessageW(cmdLine, WM_PASTE, 0, 0);
    const HWND tip = waitForTip();
    ASSERT_NE(tip, nullptr) << "no tip for a refused paste";
    EXPECT_EQ(textOf(cmdLine), L"");
    EXPECT_EQ(textOf(tip).rfind(L"Nothing was pasted: ", 0), 0u) << shown(textOf(tip));
}

TEST_F(RefusalTips, EachRefusalIsAnnouncedOnce) {
    const WinEventLog log(tool().processId(), EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW);
    ASSERT_TRUE(log.hooked());
    const HWND program = form().edtProgram;
    ASSERT_TRUE(tool().focusBecomes(program));
    const std::wstring hint =
        L"A run program cannot hold the character \"" + std::wstring(1, refused_) + L"\"";
    const auto announced = [&] {
        int count = 0;
        for (const WinEventLog::Event& event : log.events()) {
            count += event.event == EVENT_OBJECT_SHOW && event.windowClass == L"tooltips_class32" &&
                             event.text.find(hint) != std::wstring::npos
                         ? 1
                         : 0;
        }
        return count;
    };
    typeText(std::wstring(1, refused_));
    ASSERT_TRUE(waitUntil([&] { return announced() >= 1; }))
        << "no EVENT_OBJECT_SHOW of the tip: " << describe(log);
    typeText(L"a" + std::wstring(1, refused_));
    ASSERT_TRUE(waitUntil([&] { return announced() >= 2; })) << "the second refusal is not told";
    typeText(L"b");
    EXPECT_TRUE(tool().textBecomes(program, L"ab"));
    EXPECT_EQ(announced(), 2) << "each refusal once";
}

TEST_F(RefusalTips, TheLimitStaysSilent) {
    const HWND program = form().edtProgram;
    ASSERT_TRUE(tool().focusBecomes(program));
    typeText(std::wstring(41, L'x'));
    // Home after the letters: once the caret is back at the start of a full field, Home and
    // every letter before it have been handled. The caret alone tells nothing: in the empty
    // field it is at the start before any letter has come.
    pressKey(VK_HOME);
    ASSERT_TRUE(waitUntil([&] {
        return textOf(program).size() >= 40 && selectionOf(program) == std::pair(0, 0);
    })) << shown(textOf(program));
    EXPECT_EQ(textOf(program), std::wstring(40, L'x'));
    EXPECT_EQ(shownTip(tool().processId()), nullptr);
}

}  // namespace
}  // namespace xolrc::driver

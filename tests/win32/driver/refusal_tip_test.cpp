// XOLRC.exe's refusal tips as a user meets them, worked from another process: a letter typed
// or pasted that a run program cannot hold shows a tip at the field naming it, a paste with one
// inserts nothing and says so, and the length limits stay silent. Every way text comes in
// (typing, a paste, WM_SETTEXT, EM_REPLACESEL and WM_IME_CHAR as accessibility tools and other
// programs send them, an input method's result) meets the same rule; a decomposed accent goes
// in composed; Undo undoes the last accepted edit; the tip is never in the way: clear of the
// other field and the button, gone at the next accepted letter, a click, the loss of the focus
// or after a while. A screen reader hears each refusal: the tip's EVENT_OBJECT_SHOW comes once
// for each, read here as a screen reader gets the WinEvents.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <imm.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ansi_letters.h"
#include "application_window.h"
#include "balloon_tip.h"
#include "fXOLRC.h"
#include "field_input.h"
#include "named_rows.h"
#include "own_window.h"
#include "refusal_hint.h"
#include "tool_fixture.h"
#include "win32_text.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

constexpr wchar_t kTooltipClass[] = L"tooltips_class32";
// Never in an ANSI code page; typed, it comes as two UTF-16 units.
constexpr wchar_t kEmoji[] = L"\U0001F600";

// The visible tooltip of a process (the balloon tip, the edit's own or the one made like it),
// or nullptr.
HWND shownTipOf(DWORD processId) {
    for (const HWND window : visibleTopLevelWindows(processId)) {
        if (classOf(window) == kTooltipClass) {
            return window;
        }
    }
    return nullptr;
}

// "U+0416": how the hints write a code point.
std::wstring codePoint(char32_t value) {
    wchar_t text[16] = {};
    std::swprintf(text, 16, L"U+%04X", static_cast<unsigned>(value));
    return text;
}

std::wstring typedHint(const std::wstring& character, const std::wstring& codePoints) {
    return L"A run program cannot hold the character \"" + character + L"\" (" + codePoints + L").";
}

std::wstring pastedHint(const std::wstring& character, const std::wstring& codePoints) {
    return L"Nothing was pasted: a run program cannot hold the character \"" + character + L"\" (" +
           codePoints + L").";
}

// Wine's tooltips do not give their title back (TTM_GETTITLE leaves the buffer empty although
// the title is drawn), so there the title is not compared.
void expectTitle(HWND tip, const std::wstring& title) {
    const std::wstring shownTitle = tooltipTitleOf(tip);
    if (!shownTitle.empty()) {
        EXPECT_EQ(shownTitle, title);
    }
}

bool intersect(const RECT& a, const RECT& b) {
    RECT both{};
    return ::IntersectRect(&both, &a, &b) != 0;
}

// A hook's callback has no context of its own: it finds the one listener of its kind that is
// listening through current(), set for that listener's lifetime.
template <typename Listener>
class OneListenerAtATime {
protected:
    OneListenerAtATime() { current() = static_cast<Listener*>(this); }
    ~OneListenerAtATime() { current() = nullptr; }
    OneListenerAtATime(const OneListenerAtATime&) = delete;
    OneListenerAtATime& operator=(const OneListenerAtATime&) = delete;

    static Listener*& current() {
        static Listener* listening = nullptr;
        return listening;
    }
};

// The WinEvents of the tool's windows, as a screen reader hooks them (out of context: they
// come as messages to this thread while it waits, in the order the tool raised them).
class WinEventLog : public OneListenerAtATime<WinEventLog> {
public:
    struct Event {
        DWORD event;
        std::wstring windowClass;
        std::wstring text;  // the window's text when the event came
    };

    WinEventLog(DWORD processId, DWORD first, DWORD last) {
        hook_ =
            ::SetWinEventHook(first, last, nullptr, record, processId, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~WinEventLog() {
        if (hook_ != nullptr) {
            ::UnhookWinEvent(hook_);
        }
    }

    bool hooked() const { return hook_ != nullptr; }
    const std::vector<Event>& events() const { return events_; }

    // The EVENT_OBJECT_SHOW of tooltips whose text was the hint, or of any tooltip.
    int tipsShown(const std::optional<std::wstring>& hint = std::nullopt) const {
        int count = 0;
        for (const Event& event : events_) {
            if (event.event == EVENT_OBJECT_SHOW && event.windowClass == kTooltipClass &&
                (!hint || event.text == *hint)) {
                ++count;
            }
        }
        return count;
    }

    std::string describe() const {
        std::string text;
        for (const Event& event : events_) {
            text += std::to_string(event.event) + " " + shown(event.windowClass) + " " +
                    shown(event.text) + "; ";
        }
        return text;
    }

private:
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

// Every place a tooltip of this thread is seen at while it shows, as the window manager gets
// it: each move it makes while visible, read message by message.
class TipPlaces : public OneListenerAtATime<TipPlaces> {
public:
    TipPlaces() {
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROCRET, record, nullptr, ::GetCurrentThreadId());
    }
    ~TipPlaces() {
        if (hook_ != nullptr) {
            ::UnhookWindowsHookEx(hook_);
        }
    }

    bool hooked() const { return hook_ != nullptr; }
    const std::vector<RECT>& seen() const { return seen_; }

private:
    static LRESULT CALLBACK record(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && current() != nullptr && call->message == WM_WINDOWPOSCHANGED &&
            ::IsWindowVisible(call->hwnd) && classOf(call->hwnd) == kTooltipClass) {
            RECT rect{};
            ::GetWindowRect(call->hwnd, &rect);
            current()->seen_.push_back(rect);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_ = nullptr;
    std::vector<RECT> seen_;
};

class RefusalTips : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        refused_ = refusedLetter();
        if (refused_ == 0) {
            XOLRC_MISSING_PREREQUISITE(
                "an ANSI code page that cannot hold one of the letters tried");
        }
        ASSERT_TRUE(tool().focusBecomes(form().edtProgram)) << tool().describeFocus();
    }

    HWND shownTip() { return shownTipOf(tool().processId()); }
    HWND waitForTip() {
        HWND tip = nullptr;
        waitUntil([&] { return (tip = shownTip()) != nullptr; });
        return tip;
    }
    bool tipGoes(int timeoutMs = 5000) {
        return waitUntil([&] { return shownTip() == nullptr; }, timeoutMs);
    }
    // Tab from the program's field to the command line's.
    bool toCommandLine() { return tool().tabOnward() && tool().focus() == form().edtCmdLine; }
    // Sends WM_PASTE, as a program does, with the text on the clipboard.
    bool paste(HWND edit, const std::wstring& text) {
        if (!setClipboardText(clipboardOwner_.handle(), text)) {
            return false;
        }
        ::SendMessageW(edit, WM_PASTE, 0, 0);
        return true;
    }
    // The composed letters the accent tests expect, "é", are the code page's.
    bool composedLettersHeld() { return ansiHolds(L'\u00E9'); }

    std::wstring refused() const { return std::wstring(1, refused_); }
    std::wstring refusedTyped() const { return typedHint(refused(), codePoint(refused_)); }
    std::wstring refusedPasted() const { return pastedHint(refused(), codePoint(refused_)); }

    wchar_t refused_ = 0;
    const OwnWindow clipboardOwner_;
};

TEST_F(RefusalTips, ATypedLetterIsNamedAtTheFieldUntilTheFieldTakesOne) {
    const HWND program = form().edtProgram;
    typeText(L"ab" + refused());
    HWND tip = waitForTip();
    ASSERT_NE(tip, nullptr) << "no tip for a refused letter";
    EXPECT_EQ(textOf(program), L"ab");
    EXPECT_EQ(textOf(tip), refusedTyped());
    expectTitle(tip, L"Unacceptable character");

    // The next letter the field takes puts the tip away.
    typeText(L"c");
    EXPECT_TRUE(tool().textBecomes(program, L"abc"));
    EXPECT_TRUE(tipGoes()) << "the tip stays after the field took a letter";

    // A character typed as a surrogate pair is named whole.
    typeText(kEmoji);
    tip = waitForTip();
    ASSERT_NE(tip, nullptr) << "no tip for a refused surrogate pair";
    EXPECT_EQ(textOf(tip), typedHint(kEmoji, L"U+1F600"));
    EXPECT_EQ(textOf(program), L"abc");

    // Leaving the field puts it away too.
    ASSERT_TRUE(toCommandLine()) << tool().describeFocus();
    EXPECT_TRUE(tipGoes()) << "the tip stays after the field lost the focus";
}

TEST_F(RefusalTips, APasteWithOneInsertsNothingAndSaysSo) {
    const HWND cmdLine = form().edtCmdLine;
    ASSERT_TRUE(toCommandLine()) << tool().describeFocus();
    typeText(L"/x ");
    ASSERT_TRUE(tool().textBecomes(cmdLine, L"/x "));

    // Pasted as a user does, with Ctrl+V.
    ASSERT_TRUE(setClipboardText(clipboardOwner_.handle(), L"abc" + refused() + L"def"));
    pressKey('V', false, true);
    const HWND tip = waitForTip();
    ASSERT_NE(tip, nullptr) << "no tip for a refused paste";
    EXPECT_EQ(textOf(cmdLine), L"/x ");
    EXPECT_EQ(textOf(tip), refusedPasted());
    expectTitle(tip, L"Nothing pasted");

    // A paste the field takes goes in whole and puts the tip away.
    ASSERT_TRUE(paste(cmdLine, L"abc"));
    EXPECT_TRUE(tool().textBecomes(cmdLine, L"/x abc"));
    EXPECT_TRUE(tipGoes()) << "the tip stays after the field took a paste";
}

TEST_F(RefusalTips, TheLimitsStaySilent) {
    const WinEventLog log(tool().processId(), EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW);
    ASSERT_TRUE(log.hooked());
    const HWND program = form().edtProgram;
    typeText(std::wstring(41, L'x'));
    // Home after the letters: once the caret is back at the start of a full field, Home and
    // every letter before it have been handled. The caret alone tells nothing: in the empty
    // field it is at the start before any letter has come. Bounded generously: on a busy
    // machine the 42 keys may take a while to come through.
    pressKey(VK_HOME);
    ASSERT_TRUE(waitUntil(
        [&] { return textOf(program).size() >= 40 && selectionOf(program) == std::pair(0, 0); },
        30000))
        << shown(textOf(program));
    EXPECT_EQ(textOf(program), std::wstring(40, L'x'));
    EXPECT_EQ(shownTip(), nullptr);

    const HWND cmdLine = form().edtCmdLine;
    ASSERT_TRUE(toCommandLine()) << tool().describeFocus();
    ASSERT_TRUE(paste(cmdLine, std::wstring(85, L'c')));
    EXPECT_TRUE(tool().textBecomes(cmdLine, std::wstring(80, L'c'))) << shown(textOf(cmdLine));
    EXPECT_EQ(shownTip(), nullptr);

    // A refusal after both: its tip is told, and the tool tells its WinEvents in order, so
    // once it has come every earlier one has too. It is the only one.
    typeText(refused());
    ASSERT_TRUE(waitUntil([&] { return log.tipsShown(refusedTyped()) >= 1; }))
        << "no EVENT_OBJECT_SHOW of the tip: " << log.describe();
    EXPECT_EQ(log.tipsShown(), 1) << "a tip for a limit: " << log.describe();
}

TEST_F(RefusalTips, DecomposedAccentsGoInComposedAndTheRestIsNamedWhole) {
    if (!composedLettersHeld()) {
        XOLRC_MISSING_PREREQUISITE("an ANSI code page that holds \"\u00E9\" (1252)");
    }
    const HWND program = form().edtProgram;
    typeText(L"Cafe\u0301");
    EXPECT_TRUE(tool().textBecomes(program, L"Caf\u00E9")) << shown(textOf(program));
    typeText(L"q\u0301");
    const HWND tip = waitForTip();
    ASSERT_NE(tip, nullptr) << "no tip for a refused combination";
    EXPECT_EQ(textOf(program), L"Caf\u00E9q");
    EXPECT_EQ(textOf(tip), typedHint(L"q\u0301", L"U+0071 U+0301"));

    const HWND cmdLine = form().edtCmdLine;
    ASSERT_TRUE(toCommandLine()) << tool().describeFocus();
    ASSERT_TRUE(paste(cmdLine, L"e\u0301tude.txt\r\n"));
    EXPECT_TRUE(tool().textBecomes(cmdLine, L"\u00E9tude.txt"))
        << "composed, up to the line break: " << shown(textOf(cmdLine));
}

// As accessibility tools and other programs set and insert text: the same rule.
TEST_F(RefusalTips, SetTextReplaceSelectionAndImeCharMeetTheRule) {
    if (!composedLettersHeld()) {
        XOLRC_MISSING_PREREQUISITE("an ANSI code page that holds \"\u00E9\" (1252)");
    }
    // A character an input method sends as WM_IME_CHAR is typed, and judged as it comes: an
    // accepted one goes in at once, never by a WM_CHAR the edit would post to itself, which,
    // come after a refused character sent right behind it, would put away that one's tip.
    const HWND program = form().edtProgram;
    const auto tipForTheRefused = [&] {
        return waitUntil([&] {
            const HWND tip = shownTip();
            return tip != nullptr && textOf(tip) == refusedTyped();
        });
    };
    ::SendMessageW(program, WM_IME_CHAR, refused_, 1);
    EXPECT_TRUE(tipForTheRefused()) << "no tip for a refused WM_IME_CHAR";
    EXPECT_EQ(textOf(program), L"");
    ::SendMessageW(program, WM_IME_CHAR, L'y', 1);
    EXPECT_EQ(textOf(program), L"y") << "an accepted WM_IME_CHAR is in the field at once";
    EXPECT_TRUE(tipGoes()) << "the tip stays after an accepted letter";
    ::SendMessageW(program, WM_IME_CHAR, L'z', 1);
    ::SendMessageW(program, WM_IME_CHAR, refused_, 1);
    EXPECT_TRUE(tool().textBecomes(program, L"yz")) << shown(textOf(program));
    EXPECT_TRUE(tipForTheRefused())
        << "no tip for a refused WM_IME_CHAR right after an accepted one";

    // Then in the other field, as WM_SETTEXT and EM_REPLACESEL.
    const HWND cmdLine = form().edtCmdLine;
    ASSERT_TRUE(toCommandLine()) << tool().describeFocus();
    ASSERT_TRUE(tipGoes()) << "the tip stays after the field lost the focus";
    typeText(L"abc");
    ASSERT_TRUE(tool().textBecomes(cmdLine, L"abc"));
    const std::wstring refusedText = refused() + L"mega";
    EXPECT_EQ(::SendMessageW(cmdLine, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(refusedText.c_str())),
              FALSE);
    ::SendMessageW(cmdLine, EM_SETSEL, 1, 1);
    ::SendMessageW(cmdLine, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
    const std::wstring refusedAlone = refused();
    ::SendMessageW(cmdLine, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(refusedAlone.c_str()));
    EXPECT_EQ(textOf(cmdLine), L"abc");
    const HWND tip = waitForTip();
    ASSERT_NE(tip, nullptr) << "no tip for a refused replacement";
    EXPECT_EQ(textOf(tip), refusedPasted());

    ::SendMessageW(cmdLine, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"e\u0301"));
    EXPECT_EQ(textOf(cmdLine), L"a\u00E9bc");
    const std::wstring tooLong(90, L'x');
    EXPECT_EQ(::SendMessageW(cmdLine, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(tooLong.c_str())),
              TRUE);
    EXPECT_EQ(textOf(cmdLine), std::wstring(80, L'x')) << "the limit holds";
}

// What an input method commits: Wine's edit puts the result string in itself, past WM_CHAR.
// Committed through the system's own input method context, which only the edit's own process
// can reach (ImmGetContext gives none for another process's window, and the context's
// composition lives in that process's memory): so this one test works a TForm1 of its own, in
// this process, shown in front of the tool's.
TEST_F(RefusalTips, InputMethodResultsMeetTheRule) {
    win32::ApplicationWindow application(::GetModuleHandleW(nullptr));
    win32::TForm1 ownForm(application);
    ::ShowWindow(ownForm.handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(ownForm.handle());
    const HWND edit = ownForm.edtProgram.handle;
    ::SetFocus(edit);
    const auto commit = [&](const std::wstring& text) {
        const HIMC context = ::ImmGetContext(edit);
        ASSERT_NE(context, nullptr);
        ::ImmSetOpenStatus(context, TRUE);
        ::ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(text.c_str()),
                                   static_cast<DWORD>(text.size() * sizeof(wchar_t)), nullptr, 0);
        ::ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
        ::ImmReleaseContext(edit, context);
    };
    commit(L"ab");
    ASSERT_EQ(textOf(edit), L"ab") << "this system's input method commits nothing";
    commit(L"c" + refused());
    EXPECT_EQ(textOf(edit), L"ab");
    const HWND tip = shownTipOf(::GetCurrentProcessId());
    ASSERT_NE(tip, nullptr) << "no tip for a refused result";
    EXPECT_EQ(textOf(tip), refusedTyped());
    if (composedLettersHeld()) {
        commit(L"e\u0301");
        EXPECT_EQ(textOf(edit), L"ab\u00E9");
    }
}

// Where the tip is seen, from its first frame on: not only where it ends up. A tip shown where
// its expected size put it and moved by its real one after covered the other field until the
// move, long enough for a click or another process to meet it there. Watched move by move, so
// this test too works a TForm1 of its own, in this process.
TEST_F(RefusalTips, IsNeverSeenOverTheOtherFieldOrTheButton) {
    win32::ApplicationWindow application(::GetModuleHandleW(nullptr));
    win32::TForm1 ownForm(application);
    ::ShowWindow(ownForm.handle(), SW_SHOWNORMAL);
    const HWND controls[] = {ownForm.edtProgram.handle, ownForm.edtCmdLine.handle,
                             ownForm.btnCreatePgm.handle};
    for (const HWND field : {ownForm.edtProgram.handle, ownForm.edtCmdLine.handle}) {
        ::SetFocus(field);
        const TipPlaces places;
        ASSERT_TRUE(places.hooked());
        ::SendMessageW(field, WM_CHAR, refused_, 1);
        ASSERT_FALSE(places.seen().empty()) << "no tip for a refused letter";
        for (const RECT& seen : places.seen()) {
            for (const HWND control : controls) {
                EXPECT_FALSE(intersect(seen, frameOf(control)))
                    << rectText(seen) << " over " << rectText(frameOf(control));
            }
        }
    }
}

// "abcde", two to the left, a refused letter, "x", Ctrl+Z: only the "x" goes.
TEST_F(RefusalTips, UndoAfterARefusalUndoesTheLastAcceptedEditOnly) {
    const HWND program = form().edtProgram;
    typeText(L"abcde");
    ASSERT_TRUE(tool().textBecomes(program, L"abcde"));
    pressKey(VK_LEFT);
    pressKey(VK_LEFT);
    typeText(refused() + L"x");
    ASSERT_TRUE(tool().textBecomes(program, L"abcxde")) << shown(textOf(program));
    pressKey('Z', false, true);
    EXPECT_TRUE(tool().textBecomes(program, L"abcde")) << shown(textOf(program));
}

TEST_F(RefusalTips, StaysClearOfTheOtherFieldAndTheButtonAndGoesAfterAWhile) {
    const HWND controls[] = {form().edtProgram, form().edtCmdLine, form().btnCreatePgm};
    for (const HWND field : {form().edtProgram, form().edtCmdLine}) {
        if (field == form().edtCmdLine) {
            ASSERT_TRUE(toCommandLine()) << tool().describeFocus();
            ASSERT_TRUE(tipGoes()) << "the first field's tip stays";
        }
        typeText(refused());
        const HWND tip = waitForTip();
        ASSERT_NE(tip, nullptr);
        const RECT balloon = frameOf(tip);
        for (const HWND control : controls) {
            EXPECT_FALSE(intersect(balloon, frameOf(control)))
                << rectText(balloon) << " over " << rectText(frameOf(control));
        }
        // At the field: across it; the program's just below or above it (the command line's
        // has the other field above and the button below, and may go past the button).
        const RECT place = frameOf(field);
        EXPECT_TRUE(balloon.left < place.right && balloon.right > place.left) << rectText(balloon);
        if (field == form().edtProgram) {
            EXPECT_TRUE(balloon.top >= place.top || balloon.bottom <= place.bottom)
                << rectText(balloon);
            EXPECT_LE(balloon.top - place.bottom, 8) << rectText(balloon);
        }
    }
    // Its timer going off puts it away; that the timer is set, and a click, are seen in a
    // window of this process (GoesAtItsTimerAndAtAClickInTheWindow).
    ::PostMessageW(form().edtCmdLine, WM_TIMER, win32::BalloonTip::kHideTimerId, 0);
    EXPECT_TRUE(tipGoes(30000)) << "the tip stays after its timer";
}

// The tip's timer is set when it shows, and it goes when the timer goes off or at a click in
// the window. Neither waits the timer out: in a TForm1 of this process the test stands for
// the timer, or takes it away, so that a tip gone after the click went at the click.
TEST_F(RefusalTips, GoesAtItsTimerAndAtAClickInTheWindow) {
    win32::ApplicationWindow application(::GetModuleHandleW(nullptr));
    win32::TForm1 ownForm(application);
    // Clear of the tool's window, which the click must not meet.
    const RECT toolFrame = frameOf(form().window);
    ::SetWindowPos(ownForm.handle(), HWND_TOP, toolFrame.right + 10, toolFrame.bottom + 10, 0, 0,
                   SWP_NOSIZE);
    ::ShowWindow(ownForm.handle(), SW_SHOWNORMAL);
    ::SetForegroundWindow(ownForm.handle());
    const HWND edit = ownForm.edtProgram.handle;
    ::SetFocus(edit);
    const auto ownTip = [] { return shownTipOf(::GetCurrentProcessId()); };
    const auto ownTipGoes = [&] { return waitUntil([&] { return ownTip() == nullptr; }, 30000); };

    ::SendMessageW(edit, WM_CHAR, refused_, 1);
    ASSERT_NE(ownTip(), nullptr) << "no tip for a refused letter";
    ::SendMessageW(edit, WM_TIMER, win32::BalloonTip::kHideTimerId, 0);
    EXPECT_TRUE(ownTipGoes()) << "the tip stays after its timer";

    ::SendMessageW(edit, WM_CHAR, refused_, 1);
    ASSERT_NE(ownTip(), nullptr) << "no tip for a refused letter";
    ASSERT_TRUE(::KillTimer(edit, win32::BalloonTip::kHideTimerId)) << "the tip has no timer";
    POINT corner{5, 5};
    ::ClientToScreen(ownForm.handle(), &corner);
    clickAt(corner);
    EXPECT_TRUE(ownTipGoes()) << "the tip stays after a click in the window";
}

// Editing keys arrive as control characters and stay the edit's.
TEST_F(RefusalTips, EditingKeysAreNotRefused) {
    const WinEventLog log(tool().processId(), EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW);
    ASSERT_TRUE(log.hooked());
    const HWND program = form().edtProgram;
    typeText(L"abc");
    ASSERT_TRUE(tool().textBecomes(program, L"abc"));
    pressKey(VK_BACK);
    EXPECT_TRUE(tool().textBecomes(program, L"ab"));
    EXPECT_EQ(shownTip(), nullptr);
    // A refusal after it: once its tip has been told, every earlier one has been too.
    typeText(refused());
    ASSERT_TRUE(waitUntil([&] { return log.tipsShown(refusedTyped()) >= 1; }))
        << "no EVENT_OBJECT_SHOW of the tip: " << log.describe();
    EXPECT_EQ(log.tipsShown(), 1) << "a tip for Backspace: " << log.describe();
}

TEST_F(RefusalTips, EachRefusalIsAnnouncedOnce) {
    const WinEventLog log(tool().processId(), EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW);
    ASSERT_TRUE(log.hooked());
    const HWND program = form().edtProgram;
    typeText(refused());
    ASSERT_TRUE(waitUntil([&] { return log.tipsShown(refusedTyped()) >= 1; }))
        << "no EVENT_OBJECT_SHOW of the tip: " << log.describe();
    typeText(L"a" + refused());
    ASSERT_TRUE(waitUntil([&] { return log.tipsShown(refusedTyped()) >= 2; }))
        << "the second refusal is not told: " << log.describe();
    typeText(L"b");
    EXPECT_TRUE(tool().textBecomes(program, L"ab"));
    // A last refusal of another character: the tool tells its WinEvents in order, so once its
    // event has come, every earlier one has too.
    typeText(kEmoji);
    ASSERT_TRUE(waitUntil([&] { return log.tipsShown(typedHint(kEmoji, L"U+1F600")) >= 1; }))
        << "the surrogate pair's refusal is not told: " << log.describe();
    EXPECT_EQ(log.tipsShown(refusedTyped()), 2) << "each refusal once: " << log.describe();
    EXPECT_EQ(log.tipsShown(), 3) << "each refusal once: " << log.describe();
}

// A paste that begins with a line break puts nothing in, as a single line takes a paste up to
// its first line break, and says so; the field keeps its text.
TEST_F(RefusalTips, APasteBeginningWithALineBreakSaysSo) {
    const HWND cmdLine = form().edtCmdLine;
    ASSERT_TRUE(toCommandLine()) << tool().describeFocus();
    typeText(L"/x");
    ASSERT_TRUE(tool().textBecomes(cmdLine, L"/x"));
    const RefusalHint hint = leadingLineBreakHint();
    const std::wstring text = win32::wideFromUtf8Lenient(hint.text);

    ASSERT_TRUE(setClipboardText(clipboardOwner_.handle(), L"\r\nnext line"));
    pressKey('V', false, true);
    HWND tip = waitForTip();
    ASSERT_NE(tip, nullptr) << "no tip for a paste that begins with a line break";
    EXPECT_EQ(textOf(tip), text);
    expectTitle(tip, win32::wideFromUtf8Lenient(hint.title));
    EXPECT_EQ(textOf(cmdLine), L"/x");

    // As an accessibility tool sets the value: refused the same way.
    typeText(L"y");
    ASSERT_TRUE(tool().textBecomes(cmdLine, L"/xy"));
    ASSERT_TRUE(tipGoes()) << "the tip stays after the field took a letter";
    EXPECT_EQ(::SendMessageW(cmdLine, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\nline")), FALSE);
    EXPECT_EQ(textOf(cmdLine), L"/xy");
    tip = waitForTip();
    ASSERT_NE(tip, nullptr) << "no tip for WM_SETTEXT that begins with a line break";
    EXPECT_EQ(textOf(tip), text);
}

// The lines a tip is drawn in break at spaces only, and each fits the tip's width, so the
// tooltip's own wrapping breaks none of them: a code ("U+0009") never wraps inside itself, as
// Wine's wrapping did between "U" and "+". The tip's text, which screen readers read, stays
// one sentence: the shared hint. Read in this process, where the tooltip's text can be had.
struct DrawnTipRow {
    const char* name;
    std::wstring pasted;
    RefusalHint hint;
};
using test::PrintTo;

class DrawnTip : public RefusalTips, public ::testing::WithParamInterface<DrawnTipRow> {};

TEST_P(DrawnTip, BreaksOnlyAtSpacesIntoLinesTheTipKeeps) {
    const DrawnTipRow& row = GetParam();
    win32::ApplicationWindow application(::GetModuleHandleW(nullptr));
    win32::TForm1 ownForm(application);
    ::ShowWindow(ownForm.handle(), SW_SHOWNORMAL);
    const HWND edit = ownForm.edtCmdLine.handle;
    ::SetFocus(edit);
    ASSERT_TRUE(paste(edit, row.pasted));
    const HWND tip = shownTipOf(::GetCurrentProcessId());
    ASSERT_NE(tip, nullptr) << "no tip";
    const std::wstring sentence = win32::wideFromUtf8Lenient(row.hint.text);
    EXPECT_EQ(textOf(tip), sentence);

    std::wstring drawn(1024, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = edit;
    tool.uId = reinterpret_cast<UINT_PTR>(edit);
    tool.lpszText = drawn.data();
    ::SendMessageW(tip, TTM_GETTEXTW, drawn.size(), reinterpret_cast<LPARAM>(&tool));
    drawn.resize(drawn.find(L'\0'));
    std::vector<std::wstring> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = drawn.find(L"\r\n", start);
        lines.push_back(drawn.substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 2;
    }
    std::wstring joined;
    for (const std::wstring& line : lines) {
        joined += (joined.empty() ? L"" : L" ") + line;
    }
    EXPECT_EQ(joined, sentence) << "broken elsewhere than at spaces: " << shown(drawn);

    const auto width = static_cast<LONG>(::SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0));
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ previous =
        ::SelectObject(screen, reinterpret_cast<HFONT>(::SendMessageW(tip, WM_GETFONT, 0, 0)));
    for (const std::wstring& line : lines) {
        RECT single{0, 0, width, 0};
        ::DrawTextW(screen, line.c_str(), -1, &single, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        RECT wrapped{0, 0, width, 0};
        ::DrawTextW(screen, line.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_EQ(wrapped.bottom, single.bottom)
            << "the tooltip wraps " << shown(line) << " in " << width << " pixels";
    }
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
}

INSTANTIATE_TEST_SUITE_P(
    , DrawnTip,
    ::testing::Values(DrawnTipRow{"Tab", L"a\tb", refusalHint(U'\t', true)},
                      DrawnTipRow{"LeadingLineBreak", L"\r\nb", leadingLineBreakHint()},
                      // Named by its code alone, never drawn raw, where the shared hint says so.
                      DrawnTipRow{"RightToLeftOverride", L"a\u202Eb", refusalHint(U'\u202E', true)},
                      DrawnTipRow{"Surrogates", L"\U0001F600", refusalHint(U'\U0001F600', true)}),
    test::RowName());

}  // namespace
}  // namespace xolrc::driver

// A refused character, typed or pasted, shows the field's tip naming it; a paste with one
// inserts nothing; the length limits stay silent. Every way text comes in (WM_CHAR, WM_PASTE,
// WM_SETTEXT and EM_REPLACESEL as accessibility tools send them) meets the same rule, a
// decomposed accent goes in composed, Undo undoes the last accepted edit, and the tip is
// never in the way: clear of the other field and the button, gone after a while.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <imm.h>

#include <optional>
#include <string>

#include "driver/window_probe.h"

#include "form_fixture.h"
#include "window_test_support.h"

namespace xolrc {
namespace {

// A visible balloon tip of this thread: its title and text.
struct ShownTip {
    std::wstring title;
    std::wstring text;
};

struct TipSearch {
    HWND edit;
    std::optional<ShownTip> found;
};

BOOL CALLBACK findTip(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<TipSearch*>(parameter);
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    if (::lstrcmpiW(name, TOOLTIPS_CLASSW) != 0 || !::IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t title[256] = {};
    TTGETTITLE getTitle{sizeof getTitle, 0, 256, title};
    ::SendMessageW(window, TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(&getTitle));
    wchar_t text[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = search.edit;
    tool.uId = reinterpret_cast<UINT_PTR>(search.edit);
    tool.lpszText = text;
    ::SendMessageW(window, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    search.found = ShownTip{title, text};
    return FALSE;
}

std::optional<ShownTip> shownTip(HWND edit) {
    TipSearch search{edit, std::nullopt};
    ::EnumThreadWindows(::GetCurrentThreadId(), findTip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Wine's tooltips do not give their title back (TTM_GETTITLE leaves the buffer empty although
// the title is drawn), so there the title is not compared.
void expectTitle(const ShownTip& tip, const std::wstring& title) {
    if (!tip.title.empty()) {
        EXPECT_EQ(tip.title, title);
    }
}

void type(HWND edit, const std::wstring& units) {
    for (const wchar_t unit : units) {
        ::SendMessageW(edit, WM_CHAR, unit, 1);
    }
}

class RefusalTip : public test::Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        if (IsSkipped()) {
            return;
        }
        ::ShowWindow(form->handle(), SW_SHOWNORMAL);
        ::SetForegroundWindow(form->handle());
        ::SetFocus(form->edtProgram.handle);
    }
};

// U+4E2D and U+1F600 have no byte in any single-byte ANSI code page.
TEST_F(RefusalTip, TypedCharacterIsNamedAndLeftOut) {
    const HWND edit = form->edtProgram.handle;
    type(edit, L"ab\u4E2D");
    EXPECT_EQ(test::textOf(edit), L"ab");
    std::optional<ShownTip> tip = shownTip(edit);
    ASSERT_TRUE(tip) << "no balloon tip shown";
    expectTitle(*tip, L"Unacceptable character");
    EXPECT_EQ(tip->text, L"A run program cannot hold the character \"\u4E2D\" (U+4E2D).");

    // The next character the field takes puts the tip away.
    type(edit, L"c");
    EXPECT_EQ(test::textOf(edit), L"abc");
    EXPECT_FALSE(shownTip(edit));

    // A character typed as a surrogate pair is named whole, once.
    type(edit, L"\U0001F600");
    EXPECT_EQ(test::textOf(edit), L"abc");
    tip = shownTip(edit);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, L"A run program cannot hold the character \"\U0001F600\" (U+1F600).");

    // Leaving the field puts it away too.
    ::SetFocus(form->edtCmdLine.handle);
    EXPECT_FALSE(shownTip(edit));
}

TEST_F(RefusalTip, PasteWithOneRefusedCharacterInsertsNothing) {
    const HWND edit = form->edtCmdLine.handle;
    ::SetFocus(edit);
    type(edit, L"/x ");
    ASSERT_TRUE(test::pasteInto(edit, L"abc\u4E2Ddef"));
    EXPECT_EQ(test::textOf(edit), L"/x ");
    const std::optional<ShownTip> tip = shownTip(edit);
    ASSERT_TRUE(tip) << "no balloon tip shown";
    expectTitle(*tip, L"Nothing pasted");
    EXPECT_EQ(tip->text,
              L"Nothing was pasted: a run program cannot hold the character \"\u4E2D\" (U+4E2D).");

    ASSERT_TRUE(test::pasteInto(edit, L"abc"));
    EXPECT_EQ(test::textOf(edit), L"/x abc");
    EXPECT_FALSE(shownTip(edit));
}

TEST_F(RefusalTip, LimitsStaySilent) {
    const HWND program = form->edtProgram.handle;
    type(program, std::wstring(41, L'p'));
    EXPECT_EQ(test::textOf(program), std::wstring(40, L'p'));
    EXPECT_FALSE(shownTip(program));

    const HWND cmdLine = form->edtCmdLine.handle;
    ::SetFocus(cmdLine);
    ASSERT_TRUE(test::pasteInto(cmdLine, std::wstring(85, L'c')));
    EXPECT_EQ(test::textOf(cmdLine), std::wstring(80, L'c'));
    EXPECT_FALSE(shownTip(cmdLine));
}

RECT frameOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

bool intersect(const RECT& a, const RECT& b) {
    RECT both{};
    return ::IntersectRect(&both, &a, &b) != 0;
}

BOOL CALLBACK findTipWindow(HWND window, LPARAM parameter) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    if (::lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && ::IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(parameter) = window;
        return FALSE;
    }
    return TRUE;
}

// The visible tooltip window of this thread, or nullptr.
HWND shownTipWindow() {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), findTipWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(RefusalTip, DecomposedAccentsGoInComposedAndTheRestIsNamedWhole) {
    const HWND edit = form->edtProgram.handle;
    type(edit, L"Cafe\u0301");
    EXPECT_EQ(test::textOf(edit), L"Caf\u00E9");
    type(edit, L"q\u0301");
    EXPECT_EQ(test::textOf(edit), L"Caf\u00E9q");
    const std::optional<ShownTip> tip = shownTip(edit);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, L"A run program cannot hold the character \"q\u0301\" (U+0071 U+0301).");

    const HWND cmdLine = form->edtCmdLine.handle;
    ::SetFocus(cmdLine);
    ASSERT_TRUE(test::pasteInto(cmdLine, L"e\u0301tude.txt\r\n"));
    EXPECT_EQ(test::textOf(cmdLine), L"\u00E9tude.txt") << "composed, up to the line break";
}

// As accessibility tools set and insert text: the same rule.
TEST_F(RefusalTip, SetTextAndReplaceSelectionMeetTheRule) {
    const HWND edit = form->edtCmdLine.handle;
    ::SetFocus(edit);
    type(edit, L"abc");
    EXPECT_EQ(::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\u4E2Dmega")), FALSE);
    ::SendMessageW(edit, EM_SETSEL, 1, 1);
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\u4E2D"));
    EXPECT_EQ(test::textOf(edit), L"abc");
    const std::optional<ShownTip> tip = shownTip(edit);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text,
              L"Nothing was pasted: a run program cannot hold the character \"\u4E2D\" (U+4E2D).");

    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"e\u0301"));
    EXPECT_EQ(test::textOf(edit), L"a\u00E9bc");
    EXPECT_EQ(::SendMessageW(edit, WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>(std::wstring(90, L'x').c_str())),
              TRUE);
    EXPECT_EQ(test::textOf(edit), std::wstring(80, L'x')) << "the limit holds";
}

// What an input method commits: Wine's edit puts the result string in itself, past WM_CHAR.
// Committed here through the system's own input method context.
TEST_F(RefusalTip, InputMethodResultsMeetTheRule) {
    const HWND edit = form->edtProgram.handle;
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
    ASSERT_EQ(test::textOf(edit), L"ab") << "this system's input method commits nothing";
    commit(L"c\u4E2D");
    EXPECT_EQ(test::textOf(edit), L"ab");
    const std::optional<ShownTip> tip = shownTip(edit);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, L"A run program cannot hold the character \"\u4E2D\" (U+4E2D).");
    commit(L"e\u0301");
    EXPECT_EQ(test::textOf(edit), L"ab\u00E9");
}

// "abcde", two to the left, a refused character, "x", Undo: only the "x" goes.
TEST_F(RefusalTip, UndoAfterARefusalUndoesTheLastAcceptedEditOnly) {
    const HWND edit = form->edtProgram.handle;
    type(edit, L"abcde");
    ::SendMessageW(edit, EM_SETSEL, 3, 3);
    type(edit, L"\u4E2Dx");
    ASSERT_EQ(test::textOf(edit), L"abcxde");
    type(edit, L"\x1A");  // Ctrl+Z
    EXPECT_EQ(test::textOf(edit), L"abcde");
}

TEST_F(RefusalTip, StaysClearOfTheOtherFieldAndTheButtonAndGoesAfterAWhile) {
    const HWND controls[] = {form->edtProgram.handle, form->edtCmdLine.handle,
                             form->btnCreatePgm.handle};
    for (const HWND edit : {form->edtProgram.handle, form->edtCmdLine.handle}) {
        ::SetFocus(edit);
        type(edit, L"\u4E2D");
        const HWND tip = shownTipWindow();
        ASSERT_NE(tip, nullptr);
        for (const HWND control : controls) {
            EXPECT_FALSE(intersect(frameOf(tip), frameOf(control)))
                << driver::rectText(frameOf(tip)) << " over " << driver::rectText(frameOf(control));
        }
    }
    EXPECT_TRUE(driver::waitUntil([] { return shownTipWindow() == nullptr; }, 30000))
        << "the tip stays";
    // A click in the window puts a new one away at once.
    type(form->edtCmdLine.handle, L"\u4E2D");
    ASSERT_NE(shownTipWindow(), nullptr);
    ::SendMessageW(form->handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(shownTipWindow(), nullptr);
}

// Editing keys arrive as control characters and stay the edit's.
TEST_F(RefusalTip, EditingKeysAreNotRefused) {
    const HWND edit = form->edtProgram.handle;
    type(edit, L"abc\b");
    EXPECT_EQ(test::textOf(edit), L"ab");
    EXPECT_FALSE(shownTip(edit));
}

}  // namespace
}  // namespace xolrc

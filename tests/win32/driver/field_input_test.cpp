// XOLRC.exe's two fields typed into as a user would: the limits for typing and pasting, the
// letters the ANSI code page cannot hold, the tab order, keyboard entry that selects the whole
// text, a click that only places the caret, and Enter and Esc that press nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ansi_letters.h"
#include "missing_prerequisite.h"
#include "own_window.h"
#include "tool_fixture.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

using Fields = ToolWindowTest;

TEST_F(Fields, TypingStopsAtTheLimit) {
    ASSERT_TRUE(tool().focusBecomes(form().edtProgram));
    const std::pair<HWND, std::size_t> fields[] = {{form().edtProgram, 40},
                                                   {form().edtCmdLine, 80}};
    for (const auto& [field, limit] : fields) {
        SCOPED_TRACE(limit);
        ASSERT_TRUE(tool().focusBecomes(field)) << tool().describeFocus();
        typeText(std::wstring(limit + 1, L'x'));
        // Home after the letters: once the caret is back at the start of a full field, Home and
        // every letter before it have been handled. The caret alone tells nothing: in the empty
        // field it is at the start before any letter has come.
        pressKey(VK_HOME);
        EXPECT_TRUE(waitUntil([&] {
            return textOf(field).size() >= limit && selectionOf(field) == std::pair(0, 0);
        })) << shown(textOf(field));
        EXPECT_EQ(textOf(field), std::wstring(limit, L'x'));
        pressKey(VK_TAB);
    }
}

TEST_F(Fields, APasteIsCutAtTheLimitAndRefusedWhenTheCodePageCannotHoldIt) {
    const wchar_t refused = refusedLetter();
    if (refused == 0) {
        XOLRC_MISSING_PREREQUISITE("an ANSI code page that cannot hold one of the letters tried");
    }
    const HWND cmdLine = form().edtCmdLine;
    const OwnWindow clipboardOwner;
    ASSERT_TRUE(setClipboardText(clipboardOwner.handle(), L"cmd" + std::wstring(1, refused)));
    ::SendMessageW(cmdLine, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(cmdLine), L"");
    ASSERT_TRUE(setClipboardText(clipboardOwner.handle(), std::wstring(85, L'q')));
    ::SendMessageW(cmdLine, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(cmdLine), std::wstring(80, L'q'));
}

TEST_F(Fields, TabGoesRoundAndKeyboardEntrySelectsTheWholeText) {
    const HWND program = form().edtProgram;
    const HWND cmdLine = form().edtCmdLine;
    ASSERT_TRUE(tool().focusBecomes(program));
    typeText(L"first");
    ASSERT_TRUE(tool().textBecomes(program, L"first"));
    pressKey(VK_TAB);
    ASSERT_TRUE(tool().focusBecomes(cmdLine)) << tool().describeFocus();
    typeText(L"second");
    ASSERT_TRUE(tool().textBecomes(cmdLine, L"second"));

    pressKey(VK_TAB, true);
    ASSERT_TRUE(tool().focusBecomes(program)) << "Shift+Tab: " << tool().describeFocus();
    EXPECT_TRUE(waitUntil([&] { return selectionOf(program) == std::pair(0, 5); }));
    // Typing replaces the selection; a letter the code page cannot hold is refused.
    const wchar_t held = heldLetter();
    const wchar_t refused = refusedLetter();
    std::wstring typed = L"NOTEPAD";
    if (refused != 0) {
        typed += refused;
    }
    typeText(typed + L".EXE" + held);
    EXPECT_TRUE(tool().textBecomes(program, L"NOTEPAD.EXE" + std::wstring(1, held)))
        << shown(textOf(program));

    pressKey(VK_TAB);
    ASSERT_TRUE(tool().focusBecomes(cmdLine)) << tool().describeFocus();
    EXPECT_TRUE(waitUntil([&] { return selectionOf(cmdLine) == std::pair(0, 6); }));
    const std::wstring commandLine = L"/S C:\\Temp\\a b.txt \"quoted\"";
    typeText(commandLine);
    EXPECT_TRUE(tool().textBecomes(cmdLine, commandLine)) << shown(textOf(cmdLine));

    pressKey(VK_TAB);
    EXPECT_TRUE(tool().focusBecomes(form().btnCreatePgm)) << tool().describeFocus();
    pressKey(VK_TAB);
    EXPECT_TRUE(tool().focusBecomes(program)) << "Tab wraps round: " << tool().describeFocus();
}

TEST_F(Fields, AClickOnlyPlacesTheCaret) {
    const HWND program = form().edtProgram;
    ASSERT_TRUE(tool().focusBecomes(program));
    const std::wstring text = L"NOTEPAD.EXE";
    typeText(text);
    ASSERT_TRUE(tool().textBecomes(program, text));
    pressKey(VK_TAB);
    ASSERT_TRUE(tool().focusBecomes(form().edtCmdLine));

    const RECT field = frameOf(program);
    clickAt({field.left + 30, (field.top + field.bottom) / 2});
    ASSERT_TRUE(tool().focusBecomes(program)) << tool().describeFocus();
    // A letter typed now goes in at the caret; had the click selected the text, it would
    // replace it.
    typeText(L"~");
    std::wstring after;
    ASSERT_TRUE(
        waitUntil([&] { return (after = textOf(program)).find(L'~') != std::wstring::npos; }));
    EXPECT_EQ(after.size(), text.size() + 1) << shown(after);
    after.erase(after.find(L'~'), 1);
    EXPECT_EQ(after, text);
}

TEST_F(Fields, EnterAndEscInAFieldPressNothing) {
    ASSERT_TRUE(tool().focusBecomes(form().edtProgram));
    pressKey(VK_TAB);
    ASSERT_TRUE(tool().focusBecomes(form().edtCmdLine));
    const std::wstring commandLine = L"/S C:\\Temp\\a.txt";
    typeText(commandLine);
    ASSERT_TRUE(tool().textBecomes(form().edtCmdLine, commandLine));
    for (const auto& [key, name] : {std::pair<WORD, const char*>{VK_RETURN, "Enter"},
                                    std::pair<WORD, const char*>{VK_ESCAPE, "Esc"}}) {
        SCOPED_TRACE(name);
        pressKey(key);
        // The key has been handled once a sentinel typed after it has.
        EXPECT_TRUE(tool().settle(form().edtCmdLine));
        EXPECT_TRUE(tool().showsOnlyItsWindows()) << "a dialog or box opened";
        EXPECT_EQ(textOf(form().edtCmdLine), commandLine);
        EXPECT_EQ(tool().focus(), form().edtCmdLine);
    }
}

}  // namespace
}  // namespace xolrc::driver

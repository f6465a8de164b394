// XOLRC.exe as it starts and as its window is minimised, restored, activated and closed:
// captions, ownership, the taskbar button, the designed layout and the focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "own_window.h"
#include "tool_fixture.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

const std::string kDesignedFrame = "207,114 498x216";

using Window = ToolWindowTest;

TEST_F(Window, ShowsTheMainWindowOwnedByTheApplicationWindow) {
    const HWND main = form().window;
    const HWND application = tool().applicationWindow();
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(main) != 0; }));
    EXPECT_EQ(textOf(main), L"XOL Run Create - by Yastrel");
    // Where the start-up shows it; the controls inside are as TForm1 lays them out
    // (Win32Form.ComponentsAsDesigned).
    EXPECT_EQ(rectText(frameOf(main)), kDesignedFrame);
    EXPECT_EQ(classOf(application), L"TApplication");
    EXPECT_EQ(textOf(application), L"XOL Run Create");
    EXPECT_EQ(::GetWindow(application, GW_OWNER), nullptr) << "the application window is unowned";

    // The application window stands for the tool on the taskbar: visible, of no size.
    EXPECT_NE(::IsWindowVisible(application), 0);
    const RECT appFrame = frameOf(application);
    EXPECT_TRUE(appFrame.right == appFrame.left && appFrame.bottom == appFrame.top)
        << rectText(appFrame);
    EXPECT_NE(extendedStyleOf(application) & WS_EX_APPWINDOW, 0u);
    EXPECT_EQ(extendedStyleOf(application) & WS_EX_TOOLWINDOW, 0u);
    EXPECT_EQ(extendedStyleOf(main) & WS_EX_APPWINDOW, 0u)
        << "the main window has no taskbar button of its own";

    // Wine's taskbar shows the one button: the application window's, with its title.
    std::vector<TaskbarButton> buttons;
    ASSERT_TRUE(waitUntil([&] {
        return !(buttons = taskbarButtonsOf(tool().processId())).empty();
    })) << "the tool has no taskbar button";
    EXPECT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons.front().window, application);
    EXPECT_EQ(textOf(buttons.front().window), L"XOL Run Create");

    const DWORD style = styleOf(main);
    for (const DWORD part :
         {DWORD{WS_THICKFRAME}, DWORD{WS_SYSMENU}, DWORD{WS_MINIMIZEBOX}, DWORD{WS_MAXIMIZEBOX}}) {
        EXPECT_NE(style & part, 0u) << "style " << style << " lacks " << part;
    }
    EXPECT_TRUE(waitUntil([&] { return tool().active() == main; })) << tool().describeFocus();
    EXPECT_TRUE(tool().focusBecomes(form().edtProgram)) << tool().describeFocus();
}

TEST_F(Window, ClosingItEndsTheProgramWithExitCodeZero) {
    DWORD exitCode = 1;
    ASSERT_TRUE(tool().closeAndWait(exitCode));
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(Window, MinimisingHidesItBehindTheApplicationAndTheTaskbarButtonRestoresIt) {
    const HWND main = form().window;
    const HWND application = tool().applicationWindow();
    ASSERT_TRUE(tool().focusBecomes(form().edtProgram));
    ASSERT_TRUE(tool().tabToButton()) << tool().describeFocus();

    ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(waitUntil([&] { return ::IsIconic(application) != 0; }))
        << "minimising the window minimises the application";
    EXPECT_TRUE(waitUntil([&] { return !::IsWindowVisible(main); }))
        << "the main window stays visible while minimised";
    const std::vector<TaskbarButton> buttons = taskbarButtonsOf(tool().processId());
    ASSERT_EQ(buttons.size(), 1u) << "the taskbar button goes while minimised";

    clickTaskbarButton(buttons.front().button);
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(main) && !::IsIconic(application); }));
    EXPECT_EQ(rectText(frameOf(main)), kDesignedFrame);
    EXPECT_TRUE(waitUntil([&] { return tool().active() == main; })) << tool().describeFocus();
    EXPECT_TRUE(tool().focusBecomes(form().btnCreatePgm)) << tool().describeFocus();
}

TEST_F(Window, TheFocusComesBackWhereItWasWhenTheWindowIsActivatedAgain) {
    ASSERT_TRUE(tool().focusBecomes(form().edtProgram));
    pressKey(VK_TAB);
    ASSERT_TRUE(tool().focusBecomes(form().edtCmdLine));

    const OwnWindow other;
    ::ShowWindow(other.handle(), SW_SHOW);
    ::SetForegroundWindow(other.handle());
    ASSERT_TRUE(waitUntil([&] { return tool().active() != form().window; }))
        << "another window does not take the activation";
    ::SetForegroundWindow(form().window);
    ASSERT_TRUE(waitUntil([&] { return tool().active() == form().window; }));
    EXPECT_TRUE(tool().focusBecomes(form().edtCmdLine)) << tool().describeFocus();
}

class MaximisedStart : public ToolWindowTest {
protected:
    WORD showCommand() const override { return SW_SHOWMAXIMIZED; }
};

TEST_F(MaximisedStart, OpensMaximisedWithTheFocusInTheProgramField) {
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(form().window) != 0; }));
    EXPECT_NE(::IsZoomed(form().window), 0);
    EXPECT_TRUE(tool().focusBecomes(form().edtProgram)) << tool().describeFocus();
}

class MinimisedStart : public ToolWindowTest {
protected:
    WORD showCommand() const override { return SW_SHOWMINNOACTIVE; }
};

TEST_F(MinimisedStart, OpensMinimisedWithoutActivationAndTheTaskbarButtonRestoresIt) {
    const HWND main = form().window;
    const HWND application = tool().applicationWindow();
    EXPECT_TRUE(waitUntil([&] { return ::IsIconic(application) != 0; }));
    // The tool has finished starting once it waits for input (the start shows its windows
    // before the message loop runs): what is hidden and inactive now stays so.
    ASSERT_TRUE(tool().waitForInputIdle());
    EXPECT_FALSE(::IsWindowVisible(main)) << "the main window waits hidden";
    EXPECT_NE(::GetForegroundWindow(), main);
    EXPECT_EQ(tool().active(), nullptr) << tool().describeFocus();

    std::vector<TaskbarButton> buttons;
    ASSERT_TRUE(waitUntil([&] {
        return !(buttons = taskbarButtonsOf(tool().processId())).empty();
    })) << "the minimised tool has no taskbar button";
    EXPECT_EQ(buttons.front().window, application);
    clickTaskbarButton(buttons.front().button);
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(main) != 0; }));
    EXPECT_EQ(rectText(frameOf(main)), kDesignedFrame);
    EXPECT_TRUE(tool().focusBecomes(form().edtProgram)) << tool().describeFocus();
}

}  // namespace
}  // namespace xolrc::driver

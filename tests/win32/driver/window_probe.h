// Looking at and working the windows of another process: texts, places, focus, keyboard and
// clipboard, and waiting for the tool to react.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace xolrc::driver {

// True when an X display is there for Wine to show windows on.
bool haveDisplay();

// Runs the caller's own messages while it waits; true once the condition holds.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

std::wstring textOf(HWND window);
std::wstring classOf(HWND window);
RECT frameOf(HWND window);
// "left,top widthxheight", for comparing places in a test.
std::string rectText(const RECT& rect);
// The child's rectangle in its parent's client coordinates.
RECT placeInParent(HWND child);
DWORD styleOf(HWND window);
DWORD extendedStyleOf(HWND window);
// The edit's selection, start and end.
std::pair<int, int> selectionOf(HWND edit);

// The focused and the active window of the tool's user-interface thread.
HWND focusOf(DWORD threadId);
HWND activeOf(DWORD threadId);

// The top-level windows of the process, in z-order.
std::vector<HWND> topLevelWindows(DWORD processId, bool visibleOnly);
std::vector<HWND> visibleTopLevelWindows(DWORD processId);
// A visible "#32770" dialog of the process owned by owner, or nullptr.
HWND dialogOwnedBy(DWORD processId, HWND owner);
// The text of the first static control of a dialog with text in it, and whether the dialog
// has an icon.
std::wstring staticTextOf(HWND dialog);
bool hasIcon(HWND dialog);

// The buttons of Wine's taskbar ("Shell_TrayWnd" of the virtual desktop) that stand for
// windows of the process, and the window each stands for (the buttons draw that window's
// title themselves).
struct TaskbarButton {
    HWND button;
    HWND window;
};
std::vector<TaskbarButton> taskbarButtonsOf(DWORD processId);
// Clicks a taskbar button as the mouse would.
void clickTaskbarButton(HWND button);

// A left click with the mouse at a point of the screen, through SendInput.
void clickAt(POINT point);

// Keyboard input through SendInput, to whichever window has the focus.
void pressKey(WORD virtualKey, bool shift = false, bool control = false);
void typeText(const std::wstring& text);

// The title of another process's tooltip (TTM_GETTITLE, whose buffer is placed in that
// process: the message's pointer is not carried across); empty when none can be read.
std::wstring tooltipTitleOf(HWND tooltip);

// Puts text on the clipboard as CF_UNICODETEXT; the owner must be a window of the caller.
bool setClipboardText(HWND owner, const std::wstring& text);

}  // namespace xolrc::driver

// Helpers for tests that show the Win32 window's modal boxes in-process: a thread of their
// own works the boxes while the test's thread runs their modal loops.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "driver/display_required.h"
#include "driver/window_probe.h"

namespace xolrc::test {

// The same probes as the tests that work XOLRC.exe from outside.
using driver::haveDisplay;
using driver::textOf;

// Runs body on a thread of its own, joined when the object goes.
class ModalHelper {
public:
    explicit ModalHelper(std::function<void()> body) : thread_(std::move(body)) {}
    ~ModalHelper() { thread_.join(); }
    ModalHelper(const ModalHelper&) = delete;
    ModalHelper& operator=(const ModalHelper&) = delete;

private:
    std::thread thread_;
};

// A visible dialog ("#32770") of the thread whose owner is owner (any owner when nullptr),
// waited for; nullptr when none comes in time. The bound is about the machine: the first save
// dialog in a fresh Wine prefix takes over 10 s to come on a loaded machine, and a helper that
// gave up before it came would leave the test's thread in the dialog for good.
HWND waitForDialog(DWORD threadId, HWND owner, int timeoutMs = 30000);
// Waits until the window has gone.
bool waitForGone(HWND window, int timeoutMs = 10000);

// The first child of the given class (compared case-insensitively), or nullptr.
HWND childOfClass(HWND parent, const wchar_t* className);

// Puts the text on the clipboard and pastes it into the edit (WM_PASTE, handled before this
// returns). Test programs run side by side share the clipboard, so each paste holds a lock
// that all of them take; false when the clipboard cannot be had in time.
bool pasteInto(HWND edit, const std::wstring& text);

// The least width of a box's frame that shows the whole caption: its text in the caption font,
// the close button and the frame's edges.
int frameWidthShowingCaption(const std::wstring& caption);

// The name MSAA gives the control, as a screen reader asks for it; the calling thread must
// have COM initialised.
std::wstring accessibleName(HWND control);

}  // namespace xolrc::test

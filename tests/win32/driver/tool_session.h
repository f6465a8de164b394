// XOLRC.exe started for one scenario and worked from outside as a user would: its windows and
// controls, the focus, the keyboard, the save dialog and the boxes it shows.
#pragma once

#include <windows.h>

#include <string>

#include "tool_process.h"

namespace xolrc::driver {

// This build's XOLRC.exe, as Wine shows its Unix path to a Windows program (under drive Z:).
std::wstring toolExecutable();
// A Unix path as a Windows program sees it under Wine; a Windows path stays as it is.
std::wstring windowsPath(std::wstring path);

// Wide text shown in a test's message.
std::string shown(const std::wstring& text);

// The controls of the main window, found by their identifiers.
struct Form {
    HWND window = nullptr;
    HWND edtProgram = nullptr;
    HWND edtCmdLine = nullptr;
    HWND lblProgram = nullptr;
    HWND lblCmdLine = nullptr;
    HWND btnCreatePgm = nullptr;
    HWND label1 = nullptr;
};

class ToolSession {
public:
    // Starts the tool with the show command its WinMain gets and waits for its two windows.
    explicit ToolSession(WORD showCommand = SW_SHOWNORMAL);

    // True once the tool runs with its main window ("TForm1"), its controls and the
    // application window.
    bool started() const { return started_; }
    const Form& form() const { return form_; }
    HWND mainWindow() const { return form_.window; }
    HWND applicationWindow() const { return process_.applicationWindow(); }
    DWORD processId() const { return process_.processId(); }
    DWORD threadId() const { return process_.threadId(); }

    // True once the tool waits for input with none pending.
    bool waitForInputIdle() const { return process_.waitForInputIdle(); }

    // The focused and the active window of the tool's user-interface thread.
    HWND focus() const;
    HWND active() const;
    bool focusBecomes(HWND window) const;
    bool textBecomes(HWND window, const std::wstring& text) const;
    // True once the main window is the one in front and the focus is in it: keys sent through
    // SendInput go to the window in front, and before the tool's window is there they reach
    // another (the tool sets its focus before the desktop brings it forward).
    bool inFront() const;
    // Where the focus and the activation are, for a failing test's message.
    std::string describeFocus() const;

    // Types a sentinel at the end of the focused edit and takes it out again: once both have
    // been seen, everything typed before them has been handled.
    bool settle(HWND edit) const;
    // Presses Tab until the button has the focus (at most once per control).
    bool tabToButton() const;
    // Presses Tab and waits for the focus to move on inside the main window: the window takes
    // input again and has handled everything that came before (a modal box would have taken
    // the Tab instead).
    bool tabOnward() const;
    // Nothing of the tool shows but its main window and its application window.
    bool showsOnlyItsWindows() const;

    // The open save dialog (owned by the main window) or error box (owned by the application
    // window), or nullptr; the wait* forms wait for it to open.
    HWND saveDialog() const;
    HWND errorBox() const;
    HWND waitForSaveDialog() const;
    HWND waitForErrorBox() const;
    // The save dialog's name and type boxes.
    static HWND nameFieldOf(HWND saveDialog);
    static HWND typeFieldOf(HWND saveDialog);
    // Puts a name into the dialog and confirms it; false when the dialog stays open.
    bool answerSaveDialog(HWND dialog, const std::wstring& name) const;
    // Presses a dialog's or box's button (IDOK, IDCANCEL) and waits for it to close.
    bool pressDialogButton(HWND dialog, int buttonId) const;

    // Asks the main window to close; the program's exit code once it has ended in time.
    bool closeAndWait(DWORD& exitCode);

private:
    ToolProcess process_;
    Form form_;
    bool started_ = false;
};

}  // namespace xolrc::driver

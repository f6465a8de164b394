// Working XOLRC.exe from outside: every step waits for what the tool shows, within a time.
#include "tool_session.h"

#include <algorithm>

#include "form_control_ids.h"
#include "win32_text.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

// A bound about the machine: the first save dialog in a fresh Wine prefix takes over 10 s to
// come on a loaded machine.
constexpr int kDialogTimeoutMs = 30000;
constexpr int kNameFieldId = 0x47C;  // the save dialog's name box (a ComboBoxEx32)
constexpr int kTypeFieldId = 0x470;  // its type box

}  // namespace

std::wstring windowsPath(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return !path.empty() && path.front() == L'\\' ? L"Z:" + path : path;
}

std::wstring toolExecutable() {
    return windowsPath(win32::wideFromUtf8Lenient(XOLRC_EXECUTABLE));
}

std::string shown(const std::wstring& text) {
    return win32::utf8FromWideLenient(text);
}

ToolSession::ToolSession(WORD showCommand) : process_(toolExecutable(), showCommand) {
    if (!process_.started() || !process_.findWindows() || applicationWindow() == nullptr) {
        return;
    }
    // The main window is found as soon as it exists; its controls come right after it.
    const HWND w = process_.mainWindow();
    const auto control = [w](int id) { return ::GetDlgItem(w, id); };
    started_ = waitUntil([&] {
        form_ = {w,
                 control(win32::kEdtProgramId),
                 control(win32::kEdtCmdLineId),
                 control(win32::kLblProgramId),
                 control(win32::kLblCmdLineId),
                 control(win32::kBtnCreatePgmId),
                 control(win32::kLabel1Id)};
        return form_.edtProgram && form_.edtCmdLine && form_.lblProgram && form_.lblCmdLine &&
               form_.btnCreatePgm && form_.label1;
    });
}

HWND ToolSession::focus() const {
    return focusOf(threadId());
}

HWND ToolSession::active() const {
    return activeOf(threadId());
}

bool ToolSession::focusBecomes(HWND window) const {
    return waitUntil([&] { return focus() == window; });
}

bool ToolSession::textBecomes(HWND window, const std::wstring& text) const {
    return waitUntil([&] { return textOf(window) == text; });
}

bool ToolSession::inFront() const {
    return waitUntil([&] {
        const HWND focused = focus();
        return ::GetForegroundWindow() == form_.window && focused != nullptr &&
               ::IsChild(form_.window, focused) != FALSE;
    });
}

std::string ToolSession::describeFocus() const {
    const HWND focused = focus();
    const HWND activeWindow = active();
    const HWND foreground = ::GetForegroundWindow();
    DWORD foregroundProcess = 0;
    ::GetWindowThreadProcessId(foreground, &foregroundProcess);
    const auto name = [](HWND window) {
        return window == nullptr ? std::string("none") : shown(classOf(window));
    };
    return "focus " + name(focused) +
           (focused == nullptr ? "" : " " + std::to_string(::GetDlgCtrlID(focused))) + ", active " +
           name(activeWindow) + ", foreground " + name(foreground) +
           (foregroundProcess == processId() ? " of the tool" : " of another process");
}

bool ToolSession::settle(HWND edit) const {
    const std::wstring before = textOf(edit);
    pressKey(VK_END);
    typeText(L"~");
    const bool arrived = waitUntil([&] { return textOf(edit) == before + L"~"; });
    pressKey(VK_BACK);
    return arrived && textBecomes(edit, before);
}

bool ToolSession::tabToButton() const {
    waitUntil([&] { return focus() != nullptr && ::IsChild(form_.window, focus()) != FALSE; });
    for (int step = 0; step < 3 && focus() != form_.btnCreatePgm; ++step) {
        const HWND before = focus();
        pressKey(VK_TAB);
        waitUntil([&] { return focus() != before; });
    }
    return focus() == form_.btnCreatePgm;
}

bool ToolSession::tabOnward() const {
    const HWND before = focus();
    if (before == nullptr || ::IsChild(form_.window, before) == FALSE) {
        return false;
    }
    pressKey(VK_TAB);
    return waitUntil([&] {
        const HWND now = focus();
        return now != before && now != nullptr && ::IsChild(form_.window, now) != FALSE;
    });
}

bool ToolSession::showsOnlyItsWindows() const {
    return saveDialog() == nullptr && errorBox() == nullptr &&
           visibleTopLevelWindows(processId()).size() == 2;
}

HWND ToolSession::saveDialog() const {
    return dialogOwnedBy(processId(), form_.window);
}

HWND ToolSession::errorBox() const {
    return dialogOwnedBy(processId(), applicationWindow());
}

HWND ToolSession::waitForSaveDialog() const {
    HWND dialog = nullptr;
    waitUntil([&] { return (dialog = saveDialog()) != nullptr; }, kDialogTimeoutMs);
    return dialog;
}

HWND ToolSession::waitForErrorBox() const {
    HWND box = nullptr;
    waitUntil([&] { return (box = errorBox()) != nullptr; }, kDialogTimeoutMs);
    return box;
}

HWND ToolSession::nameFieldOf(HWND saveDialog) {
    return ::GetDlgItem(saveDialog, kNameFieldId);
}

HWND ToolSession::typeFieldOf(HWND saveDialog) {
    return ::GetDlgItem(saveDialog, kTypeFieldId);
}

bool ToolSession::answerSaveDialog(HWND dialog, const std::wstring& name) const {
    const HWND nameField = nameFieldOf(dialog);
    if (nameField == nullptr) {
        return false;
    }
    ::SendMessageW(nameField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return waitUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); },
                     kDialogTimeoutMs);
}

bool ToolSession::pressDialogButton(HWND dialog, int buttonId) const {
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, buttonId)));
    return waitUntil([&] { return !::IsWindow(dialog); }, kDialogTimeoutMs);
}

bool ToolSession::closeAndWait(DWORD& exitCode) {
    ::PostMessageW(form_.window, WM_CLOSE, 0, 0);
    return process_.waitForExit(5000, exitCode);
}

}  // namespace xolrc::driver

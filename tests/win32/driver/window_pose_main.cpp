// Shows XOLRC.exe with sample texts for the README's screenshots: writes the window's frame
// ("left top width height") to the ready file once the window shows the texts, then waits
// (at most a minute) for the done file and closes the tool. With --refusal a letter the
// fields refuse is typed last, and the frame takes in the refusal tip it shows.
// Usage: xolrc_window_pose [--refusal] <ready file> <done file>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tool_session.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

// True once the window and its controls have nothing left to paint.
bool painted(HWND window) {
    if (::GetUpdateRect(window, nullptr, FALSE)) {
        return false;
    }
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetUpdateRect(child, nullptr, FALSE)) {
            return false;
        }
    }
    return true;
}

// The tool's visible tooltip (the refusal tip), or nullptr.
HWND shownTip(DWORD processId) {
    for (const HWND window : visibleTopLevelWindows(processId)) {
        if (classOf(window) == L"tooltips_class32") {
            return window;
        }
    }
    return nullptr;
}

int pose(bool refusal, const std::filesystem::path& readyFile,
         const std::filesystem::path& doneFile) {
    const ToolSession tool;
    const Form& form = tool.form();
    if (!tool.started() || !tool.focusBecomes(form.edtProgram)) {
        return 1;
    }
    typeText(L"NOTEPAD.EXE");
    pressKey(VK_TAB);
    typeText(L"C:\\XOL\\README.TXT");
    if (!tool.textBecomes(form.edtCmdLine, L"C:\\XOL\\README.TXT") ||
        !waitUntil([&] { return painted(form.window); })) {
        return 1;
    }
    RECT frame = frameOf(form.window);
    if (refusal) {
        typeText(L"\u0416");  // a Cyrillic letter: code page 1252 has no byte for it
        HWND tip = nullptr;
        if (!waitUntil([&] { return (tip = shownTip(tool.processId())) != nullptr; }) ||
            !waitUntil([&] { return painted(tip); })) {
            return 1;
        }
        const RECT tipFrame = frameOf(tip);
        ::UnionRect(&frame, &frame, &tipFrame);
    }
    {
        std::ofstream ready(readyFile, std::ios::trunc);
        ready << frame.left << ' ' << frame.top << ' ' << frame.right - frame.left << ' '
              << frame.bottom - frame.top << '\n';
    }
    return waitUntil([&] { return std::filesystem::exists(doneFile); }, 60000) ? 0 : 1;
}

}  // namespace
}  // namespace xolrc::driver

int wmain(int argc, wchar_t** argv) {
    const bool refusal = argc == 4 && std::wstring(argv[1]) == L"--refusal";
    if (argc != (refusal ? 4 : 3)) {
        std::fputs("usage: xolrc_window_pose [--refusal] <ready file> <done file>\n", stderr);
        return 2;
    }
    if (!xolrc::driver::haveDisplay()) {
        std::fputs("xolrc_window_pose: no X display (DISPLAY)\n", stderr);
        return 1;
    }
    using xolrc::driver::windowsPath;
    return xolrc::driver::pose(refusal, windowsPath(argv[argc - 2]), windowsPath(argv[argc - 1]));
}

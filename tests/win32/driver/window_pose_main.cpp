// Shows XOLRC.exe with sample texts for the README's screenshot: writes the window's frame
// ("left top width height") to the ready file once the window shows the texts, then waits
// (at most a minute) for the done file and closes the tool.
// Usage: xolrc_window_pose <ready file> <done file>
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

int pose(const std::filesystem::path& readyFile, const std::filesystem::path& doneFile) {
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
    const RECT frame = frameOf(form.window);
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
    if (argc != 3) {
        std::fputs("usage: xolrc_window_pose <ready file> <done file>\n", stderr);
        return 2;
    }
    if (!xolrc::driver::haveDisplay()) {
        std::fputs("xolrc_window_pose: no X display (DISPLAY)\n", stderr);
        return 1;
    }
    using xolrc::driver::windowsPath;
    return xolrc::driver::pose(windowsPath(argv[1]), windowsPath(argv[2]));
}

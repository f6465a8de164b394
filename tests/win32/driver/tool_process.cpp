// Starting, finding and ending the tool.
#include "tool_process.h"

#include "window_probe.h"

namespace xolrc::driver {

ToolProcess::ToolProcess(const std::wstring& program, WORD showCommand) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showCommand;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + program + L"\"";
    if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         nullptr, &startup, &info)) {
        ::CloseHandle(info.hThread);
        process_ = info.hProcess;
        processId_ = info.dwProcessId;
        waitForInputIdle();
    }
}

ToolProcess::~ToolProcess() {
    if (process_ == nullptr) {
        return;
    }
    if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        if (mainWindow_ != nullptr) {
            ::PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
        }
        if (::WaitForSingleObject(process_, 5000) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_, 99);
            ::WaitForSingleObject(process_, 5000);
        }
    }
    ::CloseHandle(process_);
}

bool ToolProcess::findWindows(int timeoutMs) {
    if (process_ == nullptr) {
        return false;
    }
    const bool found = waitUntil(
        [&] {
            for (const HWND window : topLevelWindows(processId_, false)) {
                if (classOf(window) == L"TForm1") {
                    mainWindow_ = window;
                    threadId_ = ::GetWindowThreadProcessId(window, nullptr);
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    if (found) {
        applicationWindow_ = ::GetWindow(mainWindow_, GW_OWNER);
    }
    return found;
}

bool ToolProcess::waitForInputIdle(int timeoutMs) const {
    return process_ != nullptr && ::WaitForInputIdle(process_, static_cast<DWORD>(timeoutMs)) == 0;
}

bool ToolProcess::waitForExit(int timeoutMs, DWORD& exitCode) {
    if (process_ == nullptr ||
        ::WaitForSingleObject(process_, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
        return false;
    }
    return ::GetExitCodeProcess(process_, &exitCode) != 0;
}

}  // namespace xolrc::driver

// XOLRC.exe started as a user would start it, with a show command, and its two windows found.
#pragma once

#include <windows.h>

#include <string>

namespace xolrc::driver {

class ToolProcess {
public:
    // Starts the program; the show command reaches its WinMain as STARTUPINFO asks.
    ToolProcess(const std::wstring& program, WORD showCommand);
    // Closes the tool if it still runs; kills it if it does not close.
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    // Waits for the main window ("TForm1") and its owner; false when they do not appear.
    bool findWindows(int timeoutMs = 10000);

    DWORD processId() const { return processId_; }
    DWORD threadId() const { return threadId_; }
    HWND mainWindow() const { return mainWindow_; }
    HWND applicationWindow() const { return applicationWindow_; }

    // True once the tool waits for input with none pending (it has finished starting).
    bool waitForInputIdle(int timeoutMs = 10000) const;
    // The exit code once the process has ended within the time, or nothing.
    bool waitForExit(int timeoutMs, DWORD& exitCode);

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
    HWND mainWindow_ = nullptr;
    HWND applicationWindow_ = nullptr;
};

}  // namespace xolrc::driver

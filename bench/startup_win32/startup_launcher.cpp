// Starts one Windows program and measures it: time from just before the process is created to
// the moment it first waits for input with none pending (its window shown and painted), and its
// peak working set. Prints "input_idle_ms=<ms> peak_working_set_kb=<kB>", then closes the
// program's windows and waits for it to end.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

struct Windows {
    DWORD processId;
    int closed;
};

BOOL CALLBACK closeWindowOf(HWND window, LPARAM data) {
    auto& windows = *reinterpret_cast<Windows*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == windows.processId && ::IsWindowVisible(window)) {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        ++windows.closed;
    }
    return TRUE;
}

double millisecondsBetween(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: startup_launcher PROGRAM\n", stderr);
        return 2;
    }
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER started;
    ::QueryPerformanceCounter(&started);
    if (!::CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        std::fprintf(stderr, "startup_launcher: cannot start %ls (error %lu)\n", argv[1],
                     ::GetLastError());
        return 1;
    }
    const DWORD idle = ::WaitForInputIdle(process.hProcess, 60000);
    LARGE_INTEGER ready;
    ::QueryPerformanceCounter(&ready);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    const BOOL measured = ::GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);

    Windows windows{process.dwProcessId, 0};
    ::EnumWindows(closeWindowOf, reinterpret_cast<LPARAM>(&windows));
    if (windows.closed == 0 || ::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 1);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (idle != 0 || !measured) {
        std::fprintf(stderr, "startup_launcher: %ls never waited for input\n", argv[1]);
        return 1;
    }
    std::printf("input_idle_ms=%.3f peak_working_set_kb=%lu\n", millisecondsBetween(started, ready),
                static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024));
    return 0;
}

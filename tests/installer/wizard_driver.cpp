// Works an installer's wizard from another process, as a user would: starts the installer,
// waits for each text to show and presses each button in turn, then waits for the installer
// to end and exits with its exit code.
// Usage: xolrc_wizard_driver.exe [--any-process] [--leave-running] [--hold FILE] <program>
// [argument...] -- <step>...
//   --any-process  the steps look at the windows of every other process: an uninstaller
//                  goes on as a copy of itself, in a process of its own
//   --leave-running  after the last step the program runs on, and the driver ends with 0
//   --hold FILE    FILE is held open with no sharing while the program runs, as another
//                  program (an editor, a virus scanner) may hold it
//   see:TEXT       a window of the program shows TEXT (in its title or in one of its controls)
//   exact:TEXT     a control of the program shows TEXT and nothing else
//   press:LABEL    presses the program's enabled button labelled LABEL ("&" marks left out)
//   uncheck:LABEL  clears the program's check box labelled LABEL
//   close:TITLE    a window titled TITLE shows, in any process (a program the installer
//                  started); it is closed as its close box would
// A step that does not come true within a minute ends the driver with exit code 125 and the
// texts the program shows on stderr.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "window_probe.h"

namespace {

// How long a step may take to come true: far above any machine's, since on a machine with
// every core busy an installer started in a fresh prefix has taken over a minute to show its
// first box (Wine starting the prefix's services for it).
constexpr int kStepTimeoutMs = 180000;
constexpr int kDriverFailed = 125;

// A file held open with no sharing: no other program may open, move or delete it.
class HeldFile {
public:
    explicit HeldFile(const std::wstring& path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (held()) {
            ::CloseHandle(handle_);
        }
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

struct ProcessHandles {
    PROCESS_INFORMATION info{};
    ProcessHandles() = default;
    ProcessHandles(const ProcessHandles&) = delete;
    ProcessHandles& operator=(const ProcessHandles&) = delete;
    ~ProcessHandles() {
        if (info.hThread != nullptr) {
            ::CloseHandle(info.hThread);
        }
        if (info.hProcess != nullptr) {
            ::CloseHandle(info.hProcess);
        }
    }
};

std::wstring withoutAccessMarks(const std::wstring& label) {
    std::wstring plain;
    for (const wchar_t letter : label) {
        if (letter != L'&') {
            plain += letter;
        }
    }
    return plain;
}

BOOL CALLBACK collectVisibleChild(HWND child, LPARAM found) {
    if (::IsWindowVisible(child)) {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
    }
    return TRUE;
}

// The window and its descendants that are visible.
std::vector<HWND> visibleWindowsUnder(HWND top) {
    std::vector<HWND> windows{top};
    ::EnumChildWindows(top, collectVisibleChild, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

struct TopLevelSearch {
    DWORD processId;  // 0: every process but the driver's
    std::vector<HWND> found;
};

BOOL CALLBACK collectTopLevel(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TopLevelSearch*>(context);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    const bool wanted =
        search->processId != 0 ? owner == search->processId : owner != ::GetCurrentProcessId();
    if (wanted && ::IsWindowVisible(window)) {
        search->found.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> visibleWindowsOf(DWORD processId) {
    TopLevelSearch search{processId, {}};
    ::EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&search));
    std::vector<HWND> windows;
    for (HWND top : search.found) {
        for (HWND window : visibleWindowsUnder(top)) {
            windows.push_back(window);
        }
    }
    return windows;
}

bool showsText(DWORD processId, const std::wstring& text, bool whole) {
    for (HWND window : visibleWindowsOf(processId)) {
        const std::wstring shown = xolrc::driver::textOf(window);
        if (whole ? shown == text : shown.find(text) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

HWND buttonLabelled(DWORD processId, const std::wstring& label) {
    for (HWND window : visibleWindowsOf(processId)) {
        if (::IsWindowEnabled(window) &&
            _wcsicmp(xolrc::driver::classOf(window).c_str(), L"Button") == 0 &&
            withoutAccessMarks(xolrc::driver::textOf(window)) == label) {
            return window;
        }
    }
    return nullptr;
}

struct TitleSearch {
    const std::wstring* title;
    HWND found;
};

BOOL CALLBACK stopAtTitle(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TitleSearch*>(context);
    if (::IsWindowVisible(window) && xolrc::driver::textOf(window) == *search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND topLevelWindowTitled(const std::wstring& title) {
    TitleSearch search{&title, nullptr};
    ::EnumWindows(stopAtTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void reportWhatIsShown(DWORD processId) {
    std::fwprintf(stderr, L"wizard_driver: the installer shows:\n");
    for (HWND window : visibleWindowsOf(processId)) {
        const std::wstring text = xolrc::driver::textOf(window);
        if (!text.empty()) {
            std::fwprintf(stderr, L"  [%ls] %ls\n", xolrc::driver::classOf(window).c_str(),
                          text.c_str());
        }
    }
}

// Runs one step; false when it did not come true in time.
bool runStep(DWORD processId, const std::wstring& step) {
    const std::size_t colon = step.find(L':');
    const std::wstring verb = step.substr(0, colon);
    const std::wstring argument = colon == std::wstring::npos ? L"" : step.substr(colon + 1);
    if (verb == L"see" || verb == L"exact") {
        return xolrc::driver::waitUntil(
            [&] { return showsText(processId, argument, verb == L"exact"); }, kStepTimeoutMs);
    }
    if (verb == L"press" || verb == L"uncheck") {
        HWND button = nullptr;
        if (!xolrc::driver::waitUntil(
                [&] { return (button = buttonLabelled(processId, argument)) != nullptr; },
                kStepTimeoutMs)) {
            return false;
        }
        if (verb == L"uncheck" &&
            ::SendMessageW(button, BM_GETCHECK, 0, 0) != static_cast<LRESULT>(BST_CHECKED)) {
            return true;
        }
        // Posted, not sent: the press may open a modal box that the next step answers.
        return ::PostMessageW(button, BM_CLICK, 0, 0) != FALSE;
    }
    if (verb == L"close") {
        HWND window = nullptr;
        if (!xolrc::driver::waitUntil(
                [&] { return (window = topLevelWindowTitled(argument)) != nullptr; },
                kStepTimeoutMs)) {
            return false;
        }
        return ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
    }
    std::fwprintf(stderr, L"wizard_driver: unknown step \"%ls\"\n", step.c_str());
    return false;
}

std::wstring quotedForCommandLine(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t letter : argument) {
        if (letter == L'\\') {
            ++backslashes;
        } else {
            quoted.append(letter == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
        }
        quoted += letter;
    }
    quoted.append(backslashes, L'\\');
    return quoted + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> command;
    std::vector<std::wstring> steps;
    bool inSteps = false;
    bool anyProcess = false;
    bool leaveRunning = false;
    std::optional<HeldFile> heldFile;
    int first = 1;
    for (; first < argc; ++first) {
        const std::wstring option = argv[first];
        if (option == L"--any-process") {
            anyProcess = true;
        } else if (option == L"--leave-running") {
            leaveRunning = true;
        } else if (option == L"--hold" && first + 1 < argc) {
            heldFile.emplace(argv[++first]);
            if (!heldFile->held()) {
                std::fwprintf(stderr, L"wizard_driver: cannot hold %ls (error %lu)\n", argv[first],
                              ::GetLastError());
                return kDriverFailed;
            }
        } else {
            break;
        }
    }
    for (int index = first; index < argc; ++index) {
        const std::wstring argument = argv[index];
        if (!inSteps && argument == L"--") {
            inSteps = true;
        } else if (inSteps) {
            steps.push_back(argument);
        } else {
            command.push_back(argument);
        }
    }
    if (command.empty()) {
        std::fwprintf(stderr,
                      L"usage: wizard_driver [--any-process] [--leave-running] [--hold FILE] "
                      L"<program> [argument...] -- <step>...\n");
        return kDriverFailed;
    }
    std::wstring commandLine;
    for (const std::wstring& argument : command) {
        // NSIS reads /D= and _?= whole to the end of the line, spaces and all: they are
        // passed as they are.
        const bool readWhole = argument.rfind(L"/D=", 0) == 0 || argument.rfind(L"_?=", 0) == 0;
        commandLine += (commandLine.empty() ? L"" : L" ") +
                       (readWhole ? argument : quotedForCommandLine(argument));
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ProcessHandles process;
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process.info)) {
        std::fwprintf(stderr, L"wizard_driver: cannot start %ls (error %lu)\n", commandLine.c_str(),
                      ::GetLastError());
        return kDriverFailed;
    }
    const DWORD watched = anyProcess ? 0 : process.info.dwProcessId;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        if (!runStep(watched, steps[index])) {
            std::fwprintf(stderr, L"wizard_driver: step %zu \"%ls\" did not come true\n", index + 1,
                          steps[index].c_str());
            reportWhatIsShown(watched);
            ::TerminateProcess(process.info.hProcess, kDriverFailed);
            return kDriverFailed;
        }
    }
    if (leaveRunning) {
        return 0;
    }
    if (::WaitForSingleObject(process.info.hProcess, kStepTimeoutMs) != WAIT_OBJECT_0) {
        std::fwprintf(stderr, L"wizard_driver: the installer did not end after the last step\n");
        reportWhatIsShown(watched);
        ::TerminateProcess(process.info.hProcess, kDriverFailed);
        return kDriverFailed;
    }
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.info.hProcess, &exitCode);
    return static_cast<int>(exitCode);
}

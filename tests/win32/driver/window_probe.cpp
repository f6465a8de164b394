// Cross-process window access: WM_GETTEXT through SendMessageTimeoutW (GetWindowTextW gives
// nothing for another process's controls), GetGUIThreadInfo for the focus.
#include "window_probe.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace xolrc::driver {
namespace {

constexpr UINT kSendTimeoutMs = 5000;
constexpr std::size_t kLongestText = 1 << 16;

// The timeout alone bounds the wait. SMTO_ABORTIFHUNG is not asked for: Wine takes a thread
// for hung once 5 s have passed since it last asked for a message and it is not waiting on its
// queue, so a program whose start took over 5 s on a busy machine, still making its first
// dialog, had its dialog's text read as empty.
LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs,
                               &result)) {
        return 0;
    }
    return static_cast<LRESULT>(result);
}

void pumpOwnMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        pumpOwnMessages();
        if (condition()) {
            return true;
        }
        if (::GetTickCount64() >= deadline) {
            return false;
        }
        ::Sleep(15);
    }
}

bool haveDisplay() {
    wchar_t display[256] = {};
    return ::GetEnvironmentVariableW(L"DISPLAY", display, 256) != 0;
}

std::wstring textOf(HWND window) {
    // The text may grow between the two messages: a full buffer is read again, larger.
    std::size_t capacity = static_cast<std::size_t>(sendTo(window, WM_GETTEXTLENGTH, 0, 0)) + 2;
    for (;; capacity *= 2) {
        std::wstring text(capacity, L'\0');
        const auto copied = static_cast<std::size_t>(
            sendTo(window, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(text.data())));
        if (copied + 1 < capacity || capacity > kLongestText) {
            text.resize(std::min(copied, capacity - 1));
            return text;
        }
    }
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

RECT frameOf(HWND window) {
    RECT frame{};
    ::GetWindowRect(window, &frame);
    return frame;
}

std::string rectText(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

RECT placeInParent(HWND child) {
    RECT place = frameOf(child);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

DWORD styleOf(HWND window) {
    return static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE));
}

DWORD extendedStyleOf(HWND window) {
    return static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE));
}

std::pair<int, int> selectionOf(HWND edit) {
    const auto packed = static_cast<DWORD>(sendTo(edit, EM_GETSEL, 0, 0));
    return {LOWORD(packed), HIWORD(packed)};
}

HWND focusOf(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

HWND activeOf(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(threadId, &info) ? info.hwndActive : nullptr;
}

namespace {

struct WindowSearch {
    DWORD processId;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && (!search.visibleOnly || ::IsWindowVisible(window))) {
        search.found.push_back(window);
    }
    return TRUE;
}

}  // namespace

std::vector<HWND> topLevelWindows(DWORD processId, bool visibleOnly) {
    WindowSearch search{processId, visibleOnly, {}};
    ::EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> visibleTopLevelWindows(DWORD processId) {
    return topLevelWindows(processId, true);
}

HWND dialogOwnedBy(DWORD processId, HWND owner) {
    for (const HWND window : visibleTopLevelWindows(processId)) {
        if (classOf(window) == L"#32770" && ::GetWindow(window, GW_OWNER) == owner) {
            return window;
        }
    }
    return nullptr;
}

std::wstring staticTextOf(HWND dialog) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (classOf(child) == L"Static" || classOf(child) == L"STATIC") {
            const std::wstring text = textOf(child);
            if (!text.empty()) {
                return text;
            }
        }
    }
    return {};
}

bool hasIcon(HWND dialog) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if ((styleOf(child) & SS_TYPEMASK) == SS_ICON && ::IsWindowVisible(child)) {
            return true;
        }
    }
    return false;
}

std::vector<TaskbarButton> taskbarButtonsOf(DWORD processId) {
    // Wine's taskbar looks at the windows again when a top-level window comes or goes, not
    // when one is shown without activation; a window of our own that comes and goes makes it
    // look.
    ::DestroyWindow(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      nullptr, nullptr));
    std::vector<TaskbarButton> buttons;
    const HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    for (HWND child = taskbar != nullptr ? ::GetWindow(taskbar, GW_CHILD) : nullptr;
         child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Each button's identifier is the handle of the window it stands for.
        const auto window = reinterpret_cast<HWND>(::GetWindowLongPtrW(child, GWLP_ID));
        DWORD owner = 0;
        if (::IsWindowVisible(child) && window != nullptr && ::IsWindow(window) &&
            ::GetWindowThreadProcessId(window, &owner) != 0 && owner == processId) {
            buttons.push_back({child, window});
        }
    }
    return buttons;
}

void clickTaskbarButton(HWND button) {
    sendTo(button, BM_CLICK, 0, 0);
}

// How long a moved pointer is left before its button goes down, for the window system's
// own events of the move to come first.
constexpr DWORD kPointerSettleMs = 50;

void clickAt(POINT point) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = ::MulDiv(point.x, 65535, width - 1);
        input.mi.dy = ::MulDiv(point.y, 65535, height - 1);
    }
    // The button goes down and up where the click is, each with a move there: under Wine the
    // X server's events of earlier pointer moves, handled late by a busy desktop process, put
    // the pointer back where it was (seen on a busy machine: the click went to the other
    // field), and one between the button's down and up drags a selection in an edit.
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &inputs[0], sizeof(INPUT));
    waitUntil(
        [&] {
            POINT at{};
            return ::GetCursorPos(&at) != 0 && std::abs(at.x - point.x) <= 1 &&
                   std::abs(at.y - point.y) <= 1;
        },
        2000);
    ::Sleep(kPointerSettleMs);
    ::SendInput(2, &inputs[1], sizeof(INPUT));
}

void pressKey(WORD virtualKey, bool shift, bool control) {
    std::vector<INPUT> inputs;
    const auto key = [&](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (control) {
        key(VK_CONTROL, false);
    }
    if (shift) {
        key(VK_SHIFT, false);
    }
    key(virtualKey, false);
    key(virtualKey, true);
    if (shift) {
        key(VK_SHIFT, true);
    }
    if (control) {
        key(VK_CONTROL, true);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void typeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t character : text) {
        for (const DWORD flags :
             {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

namespace {

// The clipboard is the whole desktop's: while anyone else has it open, OpenClipboard fails.
// Tried again for a bounded time, without running the caller's messages: the caller may be
// the thread of the window under test.
bool openClipboard(HWND owner) {
    const ULONGLONG deadline = ::GetTickCount64() + 2000;
    while (!::OpenClipboard(owner)) {
        if (::GetTickCount64() >= deadline) {
            return false;
        }
        ::Sleep(10);
    }
    return true;
}

}  // namespace

namespace {

// Memory committed in another process for a message's buffer, freed with the process's handle.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD processId, std::size_t size)
        : process_(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 processId)) {
        if (process_ != nullptr) {
            address_ = ::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        }
    }
    ~RemoteBuffer() {
        if (address_ != nullptr) {
            ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        }
        if (process_ != nullptr) {
            ::CloseHandle(process_);
        }
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    char* address() const { return static_cast<char*>(address_); }
    bool write(std::size_t offset, const void* data, std::size_t size) const {
        return ::WriteProcessMemory(process_, address() + offset, data, size, nullptr) != 0;
    }
    bool read(std::size_t offset, void* data, std::size_t size) const {
        return ::ReadProcessMemory(process_, address() + offset, data, size, nullptr) != 0;
    }

private:
    HANDLE process_;
    void* address_ = nullptr;
};

}  // namespace

std::wstring tooltipTitleOf(HWND tooltip) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(tooltip, &processId);
    constexpr std::size_t kTitleUnits = 256;
    const RemoteBuffer buffer(processId, sizeof(TTGETTITLE) + kTitleUnits * sizeof(wchar_t));
    if (buffer.address() == nullptr) {
        return {};
    }
    wchar_t* const remoteTitle = reinterpret_cast<wchar_t*>(buffer.address() + sizeof(TTGETTITLE));
    TTGETTITLE request{sizeof request, 0, kTitleUnits, remoteTitle};
    const wchar_t nothing = L'\0';
    if (!buffer.write(0, &request, sizeof request) ||
        !buffer.write(sizeof request, &nothing, sizeof nothing)) {
        return {};
    }
    sendTo(tooltip, TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(buffer.address()));
    std::wstring title(kTitleUnits, L'\0');
    if (!buffer.read(sizeof request, title.data(), kTitleUnits * sizeof(wchar_t))) {
        return {};
    }
    title.resize(std::min(title.find(L'\0'), kTitleUnits));
    return title;
}

bool setClipboardText(HWND owner, const std::wstring& text) {
    if (!openClipboard(owner)) {
        return false;
    }
    bool done = false;
    if (::EmptyClipboard()) {
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
            ::GlobalUnlock(memory);
            done = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            if (!done) {
                ::GlobalFree(memory);
            }
        }
    }
    ::CloseClipboard();
    return done;
}

}  // namespace xolrc::driver

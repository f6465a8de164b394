// Finding and waiting for the dialogs a test shows.
#include "window_test_support.h"

#include <vector>

namespace xolrc::test {
namespace {

struct DialogSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK findDialog(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<DialogSearch*>(parameter);
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" && ::IsWindowVisible(window) &&
        (search.owner == nullptr || ::GetWindow(window, GW_OWNER) == search.owner)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND waitForDialog(DWORD threadId, HWND owner, int timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    do {
        DialogSearch search{owner, nullptr};
        ::EnumThreadWindows(threadId, findDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        ::Sleep(15);
    } while (::GetTickCount64() < deadline);
    return nullptr;
}

bool waitForGone(HWND window, int timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (::IsWindow(window)) {
        if (::GetTickCount64() >= deadline) {
            return false;
        }
        ::Sleep(15);
    }
    return true;
}

HWND childOfClass(HWND parent, const wchar_t* className) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        ::GetClassNameW(child, name, 64);
        if (::lstrcmpiW(name, className) == 0) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace xolrc::test

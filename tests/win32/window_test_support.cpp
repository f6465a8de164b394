// Finding and waiting for the dialogs a test shows, pasting under the tests' clipboard lock,
// the caption's width and the names MSAA gives.
#include "window_test_support.h"

#include <oleacc.h>

#include <vector>

#include "driver/window_probe.h"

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
    DialogSearch search{owner, nullptr};
    driver::waitUntil(
        [&] {
            ::EnumThreadWindows(threadId, findDialog, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

bool waitForGone(HWND window, int timeoutMs) {
    return driver::waitUntil([&] { return !::IsWindow(window); }, timeoutMs);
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

bool pasteInto(HWND edit, const std::wstring& text) {
    const HANDLE lock = ::CreateMutexW(nullptr, FALSE, L"xolrc-tests-clipboard");
    if (lock == nullptr) {
        return false;
    }
    const DWORD waited = ::WaitForSingleObject(lock, 30000);
    const bool locked = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    const bool placed = locked && driver::setClipboardText(edit, text);
    if (placed) {
        ::SendMessageW(edit, WM_PASTE, 0, 0);
    }
    if (locked) {
        ::ReleaseMutex(lock);
    }
    ::CloseHandle(lock);
    return placed;
}

int frameWidthShowingCaption(const std::wstring& caption) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(screen, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &extent);
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(font);
    return static_cast<int>(extent.cx) + ::GetSystemMetrics(SM_CXSIZE) +
           2 * ::GetSystemMetrics(SM_CXFIXEDFRAME);
}

// oleacc.dll is loaded only by the tests that ask.
std::wstring accessibleName(HWND control) {
    using AccessibleObjectFromWindowFunction = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    const HMODULE oleacc = ::LoadLibraryW(L"oleacc.dll");
    const auto accessibleObjectFromWindow =
        oleacc == nullptr
            ? nullptr
            : reinterpret_cast<AccessibleObjectFromWindowFunction>(
                  reinterpret_cast<void*>(::GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    IAccessible* accessible = nullptr;
    if (accessibleObjectFromWindow == nullptr ||
        FAILED(accessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible)))) {
        return L"(no accessible object)";
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring text;
    if (accessible->get_accName(self, &name) == S_OK && name != nullptr) {
        text = name;
    }
    ::SysFreeString(name);
    accessible->Release();
    return text;
}

}  // namespace xolrc::test

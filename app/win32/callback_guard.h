// Keeps exceptions from crossing into Windows: every callback the system calls runs its body
// inside guardCallback, which answers with a fallback result when the body throws.
#pragma once

#include <windows.h>

#include <exception>
#include <optional>

#include "win32_text.h"

namespace xolrc::win32 {

// Tells a debugger why a callback failed; quiet when even that cannot be done.
inline void noteCallbackFailure(const char* what) noexcept {
    try {
        ::OutputDebugStringW(wideFromUtf8Lenient(what).c_str());
    } catch (...) {
        ::OutputDebugStringW(L"exception in a window callback");
    }
}

// The failure is noted for a debugger; the user-visible errors of a click have already been
// shown by the click flow, which does not throw.
template <typename Result, typename Body>
Result guardCallback(Result fallback, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        noteCallbackFailure(error.what());
    } catch (...) {
        noteCallbackFailure("unknown exception in a window callback");
    }
    return fallback;
}

// The window procedure of a class whose windows each belong to one Owner object, passed as
// the creation parameter. Owner provides
//   LRESULT handleMessage(HWND, UINT, WPARAM, LPARAM)
// and hears WM_NCDESTROY last; after it the window no longer reaches the object.
template <typename Owner>
LRESULT CALLBACK forwardToOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    const std::optional<LRESULT> result = guardCallback(std::optional<LRESULT>(), [&] {
        return std::optional<LRESULT>(owner->handleMessage(window, message, wParam, lParam));
    });
    if (result) {
        return *result;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace xolrc::win32

// The edit subclass that filters WM_CHAR and WM_PASTE by the stored-text rule.
#include "code_page_edit.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <string_view>

#include "ansi_text.h"
#include "callback_guard.h"

namespace xolrc::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 0x5843;

class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(::OpenClipboard(owner) != 0) {}
    ~OpenedClipboard() {
        if (open_) {
            ::CloseClipboard();
        }
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool isOpen() const { return open_; }

private:
    bool open_;
};

// The text a paste would insert: the clipboard's Unicode text up to its first line break,
// as a single-line edit takes it. nullopt when there is no text to be had.
std::optional<std::wstring> textToBePasted(HWND edit) {
    const OpenedClipboard clipboard(edit);
    if (!clipboard.isOpen()) {
        return std::nullopt;
    }
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) {
        return std::nullopt;
    }
    const auto* locked = static_cast<const wchar_t*>(::GlobalLock(data));
    if (locked == nullptr) {
        return std::nullopt;
    }
    const std::size_t capacity = ::GlobalSize(data) / sizeof(wchar_t);
    std::wstring_view text(locked, capacity);
    text = text.substr(0, text.find(L'\0'));
    text = text.substr(0, text.find(L'\n'));
    if (!text.empty() && text.back() == L'\r') {
        text.remove_suffix(1);
    }
    std::wstring copy(text);
    ::GlobalUnlock(data);
    return copy;
}

bool refuses(HWND edit, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_CHAR:
        case WM_IME_CHAR: {
            return !acceptsTypedCharacter(static_cast<wchar_t>(wParam));
        }
        case WM_PASTE: {
            const std::optional<std::wstring> text = textToBePasted(edit);
            return text && !isStorableText(*text);
        }
        default:
            return false;
    }
}

LRESULT CALLBACK codePageEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR) noexcept {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(edit, codePageEditProcedure, kSubclassId);
    } else if (guardCallback(false, [&] { return refuses(edit, message, wParam); })) {
        ::MessageBeep(MB_OK);
        return 0;
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

bool acceptOnlyAnsiCodePage(HWND edit) {
    return ::SetWindowSubclass(edit, codePageEditProcedure, kSubclassId, 0) != 0;
}

}  // namespace xolrc::win32

// The edit subclass that filters WM_CHAR and WM_PASTE by the ANSI code page and says why it
// refused.
#include "code_page_edit.h"

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ansi_text.h"
#include "balloon_tip.h"
#include "callback_guard.h"
#include "refusal_hint.h"
#include "stored_text.h"
#include "win32_text.h"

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

bool isHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Typed control characters are keys the edit carries out or ignores, never text it
// inserts: select all, copy, backspace, paste, cut, undo, Enter, Esc and the rest of C0,
// and Ctrl+Backspace. Pasted ones are text, and the stored-text rule refuses them.
bool isEditCommand(wchar_t c) {
    return c <= 0x7F && isControlCharacter(c);
}

char32_t codePointOf(std::wstring_view character) {
    if (character.size() == 2) {
        return 0x10000 + ((static_cast<char32_t>(character[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(character[1]) - 0xDC00);
    }
    return static_cast<char32_t>(character[0]);
}

// The state of one subclassed edit.
struct Field {
    explicit Field(HWND edit) : tip(edit) {}
    // The first half of a character typed as a surrogate pair, held until its second half.
    wchar_t pendingHighSurrogate = 0;
    BalloonTip tip;
};

void showRefusal(Field& field, char32_t character, bool inPaste) {
    const RefusalHint hint = refusalHint(character, inPaste);
    field.tip.show(wideFromUtf8Lenient(hint.title), wideFromUtf8Lenient(hint.text));
}

// True when the message is refused; the tip then says why.
bool refuses(HWND edit, Field& field, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_CHAR:
        case WM_IME_CHAR: {
            const wchar_t unit = static_cast<wchar_t>(wParam);
            const wchar_t high = std::exchange(field.pendingHighSurrogate, wchar_t{0});
            if (isHighSurrogate(unit)) {
                field.pendingHighSurrogate = unit;
                return true;  // named with its second half
            }
            if (isEditCommand(unit)) {
                return false;
            }
            const wchar_t pair[2] = {high, unit};
            const std::wstring_view character = high != 0 && isLowSurrogate(unit)
                                                    ? std::wstring_view(pair, 2)
                                                    : std::wstring_view(&unit, 1);
            if (const std::optional<char32_t> refused = firstRefusedCharacter(character)) {
                showRefusal(field, *refused, false);
                return true;
            }
            field.tip.hide();
            return false;
        }
        case WM_PASTE: {
            const std::optional<std::wstring> text = textToBePasted(edit);
            if (!text) {
                return false;
            }
            if (const std::optional<char32_t> refused = firstRefusedCharacter(*text)) {
                showRefusal(field, *refused, true);
                return true;
            }
            field.tip.hide();
            return false;
        }
        case WM_KILLFOCUS:
        case WM_LBUTTONDOWN:
        case EM_HIDEBALLOONTIP:
            field.tip.hide();
            return false;
        default:
            return false;
    }
}

LRESULT CALLBACK codePageEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR data) noexcept {
    auto* field = reinterpret_cast<Field*>(data);
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(edit, codePageEditProcedure, kSubclassId);
        delete field;
    } else if (guardCallback(false, [&] { return refuses(edit, *field, message, wParam); })) {
        return 0;
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

bool fieldHolds(std::wstring_view character) {
    return isStorableText(character);
}

std::optional<char32_t> firstRefusedCharacter(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length =
            isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]) ? 2 : 1;
        const std::wstring_view character = text.substr(i, length);
        if (!fieldHolds(character)) {
            return codePointOf(character);
        }
        i += length;
    }
    return std::nullopt;
}

bool acceptOnlyAnsiCodePage(HWND edit) {
    auto field = std::make_unique<Field>(edit);
    if (!::SetWindowSubclass(edit, codePageEditProcedure, kSubclassId,
                             reinterpret_cast<DWORD_PTR>(field.get()))) {
        return false;
    }
    field.release();  // deleted on WM_NCDESTROY
    return true;
}

}  // namespace xolrc::win32

// The edit subclass that puts every way text comes in (WM_CHAR, WM_IME_CHAR, an input
// method's result string, WM_PASTE, WM_SETTEXT and EM_REPLACESEL as accessibility tools send
// them) through the fields' input rule, and says why it refused.
#include "code_page_edit.h"

#include <commctrl.h>
#include <imm.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ansi_text.h"
#include "balloon_tip.h"
#include "callback_guard.h"
#include "field_input.h"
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

// The clipboard's Unicode text, whole; nullopt when there is no text to be had.
std::optional<std::wstring> clipboardText(HWND edit) {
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
    std::wstring copy(text.substr(0, text.find(L'\0')));
    ::GlobalUnlock(data);
    return copy;
}

// The input method's result string, when the message carries one.
std::optional<std::wstring> imeResult(HWND edit) {
    const HIMC context = ::ImmGetContext(edit);
    if (context == nullptr) {
        return std::nullopt;
    }
    std::optional<std::wstring> result;
    const LONG bytes = ::ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    if (bytes >= 0) {
        std::wstring text(static_cast<std::size_t>(bytes) / sizeof(wchar_t), L'\0');
        ::ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
        result = std::move(text);
    }
    ::ImmReleaseContext(edit, context);
    return result;
}

std::wstring windowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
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

// An edit in place of [start, end) of the edit's text.
struct Range {
    DWORD start = 0;
    DWORD end = 0;
};

Range selectionOf(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// The character before position, as the rule joins combining marks with it.
std::wstring_view precedingCharacter(std::wstring_view text, DWORD position) {
    if (position == 0 || position > text.size()) {
        return {};
    }
    const std::size_t length =
        position >= 2 && isLowSurrogate(text[position - 1]) && isHighSurrogate(text[position - 2])
            ? 2
            : 1;
    return text.substr(position - length, length);
}

void showHint(Field& field, const RefusalHint& hint) {
    field.tip.show(wideFromUtf8Lenient(hint.title), wideFromUtf8Lenient(hint.text));
}

void showRefusal(Field& field, const std::string& refused, bool inPaste) {
    showHint(field, refusalHint(refused, inPaste));
}

// A text that comes whole and begins with a line break puts nothing in; the field says so
// rather than let the paste vanish without a word.
bool refusedForLeadingLineBreak(Field& field, std::wstring_view text, TextEntry entry) {
    if (entry != TextEntry::pasted ||
        !beginsWithLineBreak(utf8FromWideLenient(text.substr(0, 1)))) {
        return false;
    }
    showHint(field, leadingLineBreakHint());
    return true;
}

// The rule's answer for text put in place of range; a refusal shows the tip, an accepted
// text puts it away. With replacesPreceding, range.start moves to take the character before.
FieldInput judge(HWND edit, Field& field, Range& range, std::wstring_view text, TextEntry entry) {
    const std::wstring current = windowText(edit);
    const std::wstring_view preceding = precedingCharacter(current, range.start);
    FieldInput input = fieldInput(utf8FromWideLenient(preceding), utf8FromWideLenient(text), entry);
    if (input.refused) {
        showRefusal(field, *input.refused, entry == TextEntry::pasted);
    } else {
        field.tip.hide();
        if (input.replacesPreceding) {
            range.start -= static_cast<DWORD>(preceding.size());
        }
    }
    return input;
}

// Puts the accepted text in place of range, as one edit Undo takes back; the edit's limit
// holds for what goes in.
void apply(HWND edit, Range range, const FieldInput& input) {
    const std::wstring insert = wideFromUtf8Lenient(input.insert);
    ::DefSubclassProc(edit, EM_SETSEL, range.start, range.end);
    ::DefSubclassProc(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(insert.c_str()));
}

void enterText(HWND edit, Field& field, Range range, std::wstring_view text, TextEntry entry) {
    if (refusedForLeadingLineBreak(field, text, entry)) {
        return;
    }
    const FieldInput input = judge(edit, field, range, text, entry);
    if (!input.refused) {
        apply(edit, range, input);
    }
}

// A typed character: true when it has been dealt with here (refused, or put in composed, or
// put in here because the edit would not take it at once), false when the edit takes it as it
// is.
bool handleTyped(HWND edit, Field& field, wchar_t unit, bool editTakesItAtOnce) {
    const wchar_t high = std::exchange(field.pendingHighSurrogate, wchar_t{0});
    if (isHighSurrogate(unit)) {
        field.pendingHighSurrogate = unit;
        return true;  // judged with its second half
    }
    if (isEditCommand(unit)) {
        field.tip.hide();  // a key the edit takes
        return false;
    }
    const wchar_t pair[2] = {high, unit};
    const std::wstring_view character = high != 0 && isLowSurrogate(unit)
                                            ? std::wstring_view(pair, 2)
                                            : std::wstring_view(&unit, 1);
    Range range = selectionOf(edit);
    const FieldInput input = judge(edit, field, range, character, TextEntry::typed);
    if (input.refused) {
        return true;
    }
    if (editTakesItAtOnce && !input.replacesPreceding && character.size() == 1) {
        return false;  // the edit types it itself, as it groups typing for Undo
    }
    apply(edit, range, input);
    return true;
}

// True when the message has been dealt with here; result is then its answer.
bool handled(HWND edit, Field& field, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CHAR:
            result = 0;
            return handleTyped(edit, field, static_cast<wchar_t>(wParam), true);
        case WM_IME_CHAR:
            // Passed on, an accepted character would go in by a WM_CHAR the edit posts to
            // itself, after whatever comes next: a refused character's tip would go with it.
            result = 0;
            return handleTyped(edit, field, static_cast<wchar_t>(wParam), false);
        case WM_IME_COMPOSITION: {
            // The edit of some systems (Wine's) puts the result string in itself, past WM_CHAR.
            if ((lParam & GCS_RESULTSTR) == 0) {
                return false;
            }
            if (const std::optional<std::wstring> text = imeResult(edit)) {
                enterText(edit, field, selectionOf(edit), *text, TextEntry::typed);
            }
            // What else the message carries, the composition still going on, is the edit's.
            const LPARAM rest =
                lParam & ~static_cast<LPARAM>(GCS_RESULTSTR | GCS_RESULTREADSTR | GCS_RESULTCLAUSE |
                                              GCS_RESULTREADCLAUSE);
            result = rest != 0 ? ::DefSubclassProc(edit, message, wParam, rest) : 0;
            return true;
        }
        case WM_PASTE: {
            result = 0;
            if (const std::optional<std::wstring> text = clipboardText(edit)) {
                enterText(edit, field, selectionOf(edit), *text, TextEntry::pasted);
            }
            return true;
        }
        case EM_REPLACESEL: {
            // From outside: an accessibility tool, or another program.
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            result = 0;
            enterText(edit, field, selectionOf(edit), text != nullptr ? text : L"",
                      TextEntry::pasted);
            return true;
        }
        case WM_SETTEXT: {
            // How accessibility tools set an edit's value; the tool itself never sets a field.
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            const std::wstring_view whole = text != nullptr ? text : L"";
            if (refusedForLeadingLineBreak(field, whole, TextEntry::pasted)) {
                result = FALSE;
                return true;
            }
            const FieldInput input = fieldInput({}, utf8FromWideLenient(whole), TextEntry::pasted);
            if (input.refused) {
                showRefusal(field, *input.refused, true);
                result = FALSE;
                return true;
            }
            // Cut to the edit's limit, which WM_SETTEXT alone would pass.
            std::wstring composed = wideFromUtf8Lenient(input.insert);
            const auto limit =
                static_cast<std::size_t>(::DefSubclassProc(edit, EM_GETLIMITTEXT, 0, 0));
            if (composed.size() > limit) {
                composed.resize(limit);
            }
            result = ::DefSubclassProc(edit, message, wParam,
                                       reinterpret_cast<LPARAM>(composed.c_str()));
            return true;
        }
        case WM_TIMER:
            if (wParam != BalloonTip::kHideTimerId) {
                return false;
            }
            field.tip.hide();
            result = 0;
            return true;
        case WM_KEYDOWN:
            // Any key the edit takes puts the tip away; a modifier or an input method's key
            // alone does not.
            if (wParam != VK_SHIFT && wParam != VK_CONTROL && wParam != VK_MENU &&
                wParam != VK_LWIN && wParam != VK_RWIN && wParam != VK_CAPITAL &&
                wParam != VK_PROCESSKEY) {
                field.tip.hide();
            }
            return false;
        case WM_KILLFOCUS:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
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
        return ::DefSubclassProc(edit, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (guardCallback(false,
                      [&] { return handled(edit, *field, message, wParam, lParam, result); })) {
        return result;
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

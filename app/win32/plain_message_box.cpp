// The plain message box as a dialog built in memory; its controls are laid out in pixels from
// the message font once the text has been measured.
#include "plain_message_box.h"

#include <algorithm>
#include <vector>

#include "callback_guard.h"
#include "owned_handles.h"
#include "xolrc_version.h"

namespace xolrc::win32 {
namespace {

constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr int kTextId = 100;
constexpr DWORD kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

struct BoxContext {
    const std::wstring& text;
    HMONITOR monitor;
    UniqueFont font;
};

// A dialog template with no controls and the application title as caption.
std::vector<WORD> emptyDialogTemplate() {
    std::vector<WORD> words;
    const auto putDword = [&](DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    };
    putDword(kBoxStyle);
    putDword(0);                                 // extended style
    words.push_back(0);                          // no controls
    words.insert(words.end(), {0, 0, 100, 40});  // replaced once the text is measured
    words.push_back(0);                          // no menu
    words.push_back(0);                          // the dialog class
    for (const wchar_t c : std::wstring_view(L"" XOLRC_APPLICATION_TITLE)) {
        words.push_back(static_cast<WORD>(c));
    }
    words.push_back(0);
    return words;
}

// Dialog units of the message font, as Windows derives them from the average letter width.
SIZE dialogBaseUnits(HDC dc) {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    constexpr std::wstring_view kLetters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, kLetters.data(), static_cast<int>(kLetters.size()), &extent);
    const int width = static_cast<int>((extent.cx / 26 + 1) / 2);
    return {std::max(width, 1), std::max(static_cast<int>(metrics.tmHeight), 1)};
}

void layOut(HWND box, BoxContext& context) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(context.monitor, &monitor);
    const RECT& screen = monitor.rcMonitor;
    const int screenWidth = screen.right - screen.left;

    const HDC dc = ::GetDC(box);
    const HGDIOBJ previous = ::SelectObject(dc, context.font.get());
    const SIZE units = dialogBaseUnits(dc);
    RECT textRect{0, 0, std::max(screenWidth / 2, 1), 0};
    ::DrawTextW(dc, context.text.c_str(), static_cast<int>(context.text.size()), &textRect,
                kTextFormat | DT_CALCRECT);
    ::SelectObject(dc, previous);
    ::ReleaseDC(box, dc);

    const int margin = ::MulDiv(8, units.cx, 4);
    const int topMargin = ::MulDiv(8, units.cy, 8);
    const int spacing = ::MulDiv(10, units.cy, 8);
    const int buttonWidth = ::MulDiv(50, units.cx, 4);
    const int buttonHeight = ::MulDiv(14, units.cy, 8);
    const int textWidth = std::min<int>(textRect.right - textRect.left, screenWidth / 2);
    const int textHeight = textRect.bottom - textRect.top;

    const int clientWidth = std::max(textWidth, buttonWidth) + 2 * margin;
    const int clientHeight = topMargin + textHeight + spacing + buttonHeight + topMargin;
    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    ::SetWindowPos(box, nullptr, screen.left + (screenWidth - width) / 2,
                   screen.top + (screen.bottom - screen.top - height) / 2, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);

    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(box, GWLP_HINSTANCE));
    const HWND text = ::CreateWindowExW(
        0, L"STATIC", context.text.c_str(),
        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, margin, topMargin,
        textWidth, textHeight, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)),
        instance, nullptr);
    const HWND ok = ::CreateWindowExW(
        0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
        (clientWidth - buttonWidth) / 2, topMargin + textHeight + spacing, buttonWidth,
        buttonHeight, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
    for (const HWND control : {text, ok}) {
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(context.font.get()), FALSE);
    }
    ::SendMessageW(box, DM_SETDEFID, IDOK, 0);
    ::SetFocus(ok);
}

INT_PTR CALLBACK boxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return guardCallback(INT_PTR{FALSE}, [&]() -> INT_PTR {
        switch (message) {
            case WM_INITDIALOG:
                layOut(box, *reinterpret_cast<BoxContext*>(lParam));
                return FALSE;  // the focus is set
            case WM_COMMAND:
                // "OK" is both the default and the cancel button.
                if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                    ::EndDialog(box, LOWORD(wParam));
                    return TRUE;
                }
                return FALSE;
            case WM_CLOSE:
                ::EndDialog(box, IDCANCEL);
                return TRUE;
            default:
                return FALSE;
        }
    });
}

UniqueFont messageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        // DeleteObject leaves stock objects alone, so the owner may hold this one too.
        return UniqueFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    }
    return UniqueFont(::CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace

void showPlainMessageBox(HINSTANCE instance, HWND owner, const std::wstring& text) {
    const HWND active = ::GetActiveWindow();
    BoxContext context{text,
                       active != nullptr ? ::MonitorFromWindow(active, MONITOR_DEFAULTTOPRIMARY)
                                         : ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY),
                       messageFont()};
    const std::vector<WORD> dialog = emptyDialogTemplate();
    const INT_PTR result =
        ::DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(dialog.data()), owner,
                                  boxProcedure, reinterpret_cast<LPARAM>(&context));
    if (result == -1) {
        // The box could not be made; the message must still reach the user.
        ::MessageBoxW(owner, text.c_str(), L"" XOLRC_APPLICATION_TITLE, MB_OK);
    }
}

}  // namespace xolrc::win32

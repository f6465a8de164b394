// The plain message box as a dialog built in memory; once the text has been measured in the
// message font, plain_box_layout places the box and its controls.
#include "plain_message_box.h"

#include <algorithm>
#include <vector>

#include "callback_guard.h"
#include "caption_width.h"
#include "dpi.h"
#include "owned_handles.h"
#include "plain_box_layout.h"
#include "xolrc_version.h"

namespace xolrc::win32 {
namespace {

constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr int kTextId = 100;
constexpr DWORD kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

struct BoxContext {
    const std::wstring& text;
    HMONITOR monitor;
    int dpi;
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

HWND createChild(HWND box, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id,
                 const ScreenRect& place, HFONT font) {
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(box, GWLP_HINSTANCE));
    const HWND control = ::CreateWindowExW(
        0, windowClass, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top, place.width,
        place.height, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void layOut(HWND box, BoxContext& context) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(context.monitor, &monitor);
    const RECT& screen = monitor.rcMonitor;
    PlainBoxMeasures measures;
    measures.monitor = {screen.left, screen.top, screen.right - screen.left,
                        screen.bottom - screen.top};

    const HDC dc = ::GetDC(box);
    const HGDIOBJ previous = ::SelectObject(dc, context.font.get());
    const SIZE units = dialogBaseUnits(dc);
    RECT textRect{0, 0, messageBoxWrapWidth(measures.monitor), 0};
    ::DrawTextW(dc, context.text.c_str(), static_cast<int>(context.text.size()), &textRect,
                kTextFormat | DT_CALCRECT);
    ::SelectObject(dc, previous);
    ::ReleaseDC(box, dc);
    measures.baseUnitX = units.cx;
    measures.baseUnitY = units.cy;
    measures.textWidth = textRect.right - textRect.left;
    measures.textHeight = textRect.bottom - textRect.top;

    RECT frameExtra{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frameExtra, static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_STYLE)),
                         FALSE, static_cast<DWORD>(::GetWindowLongPtrW(box, GWL_EXSTYLE)));
    measures.frameExtraWidth = frameExtra.right - frameExtra.left;
    measures.frameExtraHeight = frameExtra.bottom - frameExtra.top;
    measures.captionFrameWidth = frameWidthForCaption(box, context.dpi);

    const PlainBoxLayout layout = layOutPlainBox(measures);
    ::SetWindowPos(box, nullptr, layout.frame.left, layout.frame.top, layout.frame.width,
                   layout.frame.height, SWP_NOZORDER | SWP_NOACTIVATE);
    const HFONT font = context.font.get();
    createChild(box, L"STATIC", context.text.c_str(), SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL,
                kTextId, layout.text, font);
    const HWND ok = createChild(box, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                                layout.button, font);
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

// The system's message font at the box's dpi.
UniqueFont messageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    if (!nonClientMetricsForDpi(metrics, dpi)) {
        // DeleteObject leaves stock objects alone, so the owner may hold this one too.
        return UniqueFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    }
    return UniqueFont(::CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace

void showPlainMessageBox(HINSTANCE instance, HWND owner, const std::wstring& text) {
    const HWND active = ::GetActiveWindow();
    const HMONITOR monitor = active != nullptr
                                 ? ::MonitorFromWindow(active, MONITOR_DEFAULTTOPRIMARY)
                                 : ::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    const int dpi = dpiForMonitor(monitor);
    BoxContext context{text, monitor, dpi, messageFont(dpi)};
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

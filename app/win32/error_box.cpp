// MessageBoxW for errors, with the main window disabled while it is up: the box's owner is the
// application window, which does not disable the main window by itself. A CBT hook of this
// thread sees the box made and, once it has laid itself out, lays it out again where it would cut
// its text (a long name without spaces, which some message boxes do not break) or its caption.
#include "error_box.h"

#include <algorithm>

#include <commctrl.h>

#include "callback_guard.h"
#include "caption_width.h"
#include "dpi.h"
#include "plain_box_layout.h"
#include "xolrc_version.h"

namespace xolrc::win32 {
namespace {

constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

RECT placeInClient(HWND box, HWND child) {
    RECT place{};
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Message boxes hold hidden buttons for the kinds of box they are not.
bool isShownButton(HWND child) {
    wchar_t found[16] = {};
    ::GetClassNameW(child, found, 16);
    return ::lstrcmpiW(found, L"Button") == 0 &&
           (::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool isClass(HWND window, const wchar_t* name) {
    wchar_t found[16] = {};
    ::GetClassNameW(window, found, 16);
    return ::lstrcmpiW(found, name) == 0;
}

// The static control that shows the box's text: the one with text that is no icon.
HWND textControlOf(HWND box) {
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(child, GWL_STYLE));
        if (isClass(child, L"Static") && (style & SS_TYPEMASK) != SS_ICON &&
            ::GetWindowTextLengthW(child) > 0) {
            return child;
        }
    }
    return nullptr;
}

SIZE wrappedTextSize(HWND control, int width) {
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), length + 1)));
    const HDC dc = ::GetDC(control);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT extent{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
                kTextFormat | DT_CALCRECT);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return {extent.right - extent.left, extent.bottom - extent.top};
}

// The box again, where its text or caption would be cut: the text wrapped inside words to at
// most half the monitor's width, the box as wide as its caption needs, the buttons kept
// centred or at their distance from the right edge, and the box centred where it was.
void fitMessageBox(HWND box) {
    const HWND text = textControlOf(box);
    if (text == nullptr) {
        return;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const ScreenRect screen{monitor.rcMonitor.left, monitor.rcMonitor.top,
                            monitor.rcMonitor.right - monitor.rcMonitor.left,
                            monitor.rcMonitor.bottom - monitor.rcMonitor.top};

    RECT client{};
    ::GetClientRect(box, &client);
    RECT frame{};
    ::GetWindowRect(box, &frame);
    const RECT textPlace = placeInClient(box, text);
    const int textWidth = textPlace.right - textPlace.left;
    const SIZE asShown = wrappedTextSize(text, textWidth);
    const int captionWidth = frameWidthForCaption(box, dpiForWindow(box));
    const bool textCut = asShown.cx > textWidth || asShown.cy > textPlace.bottom - textPlace.top;
    const bool tooWide = frame.right - frame.left > work.right - work.left;
    const bool captionCut = frame.right - frame.left < captionWidth;
    if (!textCut && !tooWide && !captionCut) {
        return;  // as the system made it
    }
    const SIZE wrapped =
        wrappedTextSize(text, std::min<int>(textWidth, messageBoxWrapWidth(screen)));

    const int frameExtra = (frame.right - frame.left) - client.right;
    const int rightMargin = std::clamp<int>(static_cast<int>(client.right - textPlace.right), 0,
                                            static_cast<int>(textPlace.left));
    const int grownBy =
        std::max<int>(static_cast<int>(wrapped.cy) - (textPlace.bottom - textPlace.top), 0);
    int clientWidth = std::max<int>(static_cast<int>(textPlace.left + wrapped.cx + rightMargin),
                                    captionWidth - frameExtra);
    // The buttons keep their span.
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (isShownButton(child)) {
            const RECT place = placeInClient(box, child);
            clientWidth = std::max<int>(clientWidth, static_cast<int>(place.right - place.left) +
                                                         2 * static_cast<int>(textPlace.left));
        }
    }

    ::SetWindowLongPtrW(text, GWL_STYLE, ::GetWindowLongPtrW(text, GWL_STYLE) | SS_EDITCONTROL);
    ::SetWindowPos(text, nullptr, textPlace.left, textPlace.top, wrapped.cx, wrapped.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!isShownButton(child)) {
            continue;
        }
        const RECT place = placeInClient(box, child);
        const int width = place.right - place.left;
        const bool centred = std::abs((place.left + place.right) - client.right) <= 2;
        const int left =
            centred ? (clientWidth - width) / 2 : clientWidth - (client.right - place.left);
        ::SetWindowPos(child, nullptr, left, place.top + grownBy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int width = clientWidth + frameExtra;
    const int height = (frame.bottom - frame.top) + grownBy;
    const int centreX = (frame.left + frame.right) / 2;
    const int centreY = (frame.top + frame.bottom) / 2;
    const int left = std::clamp<int>(
        centreX - width / 2, static_cast<int>(work.left),
        std::max<int>(static_cast<int>(work.right) - width, static_cast<int>(work.left)));
    const int top = std::clamp<int>(
        centreY - height / 2, static_cast<int>(work.top),
        std::max<int>(static_cast<int>(work.bottom) - height, static_cast<int>(work.top)));
    ::SetWindowPos(box, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(box, nullptr, TRUE);
}

constexpr UINT_PTR kFitSubclassId = 0x5845;

// After the box has laid itself out in WM_INITDIALOG.
LRESULT CALLBACK fitAfterLayout(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) noexcept {
    if (message == WM_INITDIALOG) {
        const LRESULT result = ::DefSubclassProc(box, message, wParam, lParam);
        guardCallback(0, [&] {
            fitMessageBox(box);
            return 0;
        });
        ::RemoveWindowSubclass(box, fitAfterLayout, kFitSubclassId);
        return result;
    }
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(box, fitAfterLayout, kFitSubclassId);
    }
    return ::DefSubclassProc(box, message, wParam, lParam);
}

// Only the error box is made on this thread while the hook is in.
LRESULT CALLBACK fitOnCreation(int code, WPARAM wParam, LPARAM lParam) noexcept {
    if (code == HCBT_CREATEWND) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (isClass(window, L"#32770")) {
            ::SetWindowSubclass(window, fitAfterLayout, kFitSubclassId, 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook for as long as the box is up.
class ActivationHook {
public:
    ActivationHook()
        : hook_(::SetWindowsHookExW(WH_CBT, fitOnCreation, nullptr, ::GetCurrentThreadId())) {}
    ~ActivationHook() {
        if (hook_ != nullptr) {
            ::UnhookWindowsHookEx(hook_);
        }
    }
    ActivationHook(const ActivationHook&) = delete;
    ActivationHook& operator=(const ActivationHook&) = delete;

private:
    HHOOK hook_;
};

}  // namespace

void showErrorBox(HWND applicationWindow, HWND mainWindow, const std::wstring& text) {
    const bool disableMain = mainWindow != nullptr && ::IsWindowEnabled(mainWindow);
    if (disableMain) {
        ::EnableWindow(mainWindow, FALSE);
    }
    {
        const ActivationHook fitting;
        ::MessageBoxW(applicationWindow, text.c_str(), L"" XOLRC_APPLICATION_TITLE,
                      MB_ICONERROR | MB_OK);
    }
    if (disableMain) {
        ::EnableWindow(mainWindow, TRUE);
        // The box gave the activation back to its owner, the application window, or, when
        // that did not take it, to some other program; the user is with this one.
        if (::IsWindowVisible(mainWindow)) {
            ::SetForegroundWindow(mainWindow);
        }
    }
}

}  // namespace xolrc::win32

// A tracking tooltip placed by the shared rule (refusal_tip_placement.h) at absolute screen
// coordinates. The tooltip sizes itself when it shows, by its title, icon and wrapped text,
// and only then is its real size known: the move it makes as it shows is corrected on its
// way (WM_WINDOWPOSCHANGING), so that it is never seen, not even for one frame, where only
// its expected size would put it.
#include "balloon_tip.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <span>

#include "refusal_tip_placement.h"

namespace xolrc::win32 {
namespace {

constexpr UINT_PTR kTipSubclassId = 0x5845;

// The size comctl32 5 knows as well as 6.
const UINT kToolInfoSize = TTTOOLINFOW_V2_SIZE;

TTTOOLINFOW toolOf(HWND edit, wchar_t* text) {
    TTTOOLINFOW tool{};
    tool.cbSize = kToolInfoSize;
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = edit;
    tool.uId = reinterpret_cast<UINT_PTR>(edit);
    tool.lpszText = text;
    return tool;
}

ScreenRect screenRectOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The other controls of the edit's window that take the focus: what the tip keeps clear of.
// The window has two besides the edit; room is left for more.
struct Controls {
    std::array<ScreenRect, 16> rects{};
    std::size_t count = 0;
    std::span<const ScreenRect> all() const { return {rects.data(), count}; }
};

Controls controlsToKeepClear(HWND edit) {
    Controls controls;
    for (HWND child = ::GetWindow(::GetParent(edit), GW_CHILD);
         child != nullptr && controls.count < controls.rects.size();
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(child, GWL_STYLE));
        if (child != edit && (style & WS_TABSTOP) != 0 && ::IsWindowVisible(child)) {
            controls.rects[controls.count++] = screenRectOf(child);
        }
    }
    return controls;
}

ScreenRect workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

}  // namespace

// Every move or size of the tip while it is up goes where the rule puts its new size.
LRESULT CALLBACK BalloonTip::tipProcedure(HWND tip, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) noexcept {
    auto* self = reinterpret_cast<BalloonTip*>(data);
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(tip, tipProcedure, kTipSubclassId);
        self->tip_ = nullptr;
        self->shown_ = false;
    } else if (message == WM_GETTEXT) {
        // The text as one sentence, not in the lines it is drawn in.
        const auto capacity = static_cast<std::size_t>(wParam);
        if (capacity == 0 || lParam == 0) {
            return 0;
        }
        const std::size_t copied =
            self->text_.copy(reinterpret_cast<wchar_t*>(lParam), capacity - 1);
        reinterpret_cast<wchar_t*>(lParam)[copied] = L'\0';
        return static_cast<LRESULT>(copied);
    } else if (message == WM_GETTEXTLENGTH) {
        return static_cast<LRESULT>(self->text_.size());
    } else if (message == WM_WINDOWPOSCHANGING && self->showing_) {
        auto& pos = *reinterpret_cast<WINDOWPOS*>(lParam);
        const ScreenRect now = screenRectOf(tip);
        const bool sized = (pos.flags & SWP_NOSIZE) == 0;
        const ScreenPoint at =
            self->placeFor(sized ? pos.cx : now.width, sized ? pos.cy : now.height);
        pos.x = at.left;
        pos.y = at.top;
        pos.flags &= ~static_cast<UINT>(SWP_NOMOVE);
    }
    return ::DefSubclassProc(tip, message, wParam, lParam);
}

BalloonTip::~BalloonTip() {
    if (tip_ != nullptr && ::IsWindow(tip_)) {
        ::DestroyWindow(tip_);
    }
}

bool BalloonTip::createTip() {
    if (tip_ != nullptr && ::IsWindow(tip_)) {
        return true;
    }
    const HWND owner = ::GetAncestor(edit_, GA_ROOT);
    tip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
    if (tip_ == nullptr) {
        return false;
    }
    ::SetWindowSubclass(tip_, tipProcedure, kTipSubclassId, reinterpret_cast<DWORD_PTR>(this));
    TTTOOLINFOW tool = toolOf(edit_, drawnText_.data());
    ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return true;
}

ScreenPoint BalloonTip::placeFor(int width, int height) const {
    const Controls clear = controlsToKeepClear(edit_);
    return refusalTipPosition(screenRectOf(edit_), width, height, clear.all(), workAreaOf(edit_));
}

void BalloonTip::show(const std::wstring& title, const std::wstring& text) {
    // Hidden first, so that every refusal is shown, and announced, as a new one.
    hide();
    title_ = title;
    text_ = text;
    if (!createTip()) {
        ::MessageBeep(MB_OK);  // no tip to be had: at least the edit's old signal
        return;
    }
    // As wide as the edit, so a long text wraps and the tip grows with the window's scale; in
    // lines of its own, so that a code never wraps inside itself.
    const ScreenRect edit = screenRectOf(edit_);
    drawnText_ = linesWithin(text_, reinterpret_cast<HFONT>(::SendMessageW(tip_, WM_GETFONT, 0, 0)),
                             edit.width);
    TTTOOLINFOW tool = toolOf(edit_, drawnText_.data());
    ::SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(tip_, TTM_SETTITLEW, TTI_ERROR, reinterpret_cast<LPARAM>(title_.c_str()));
    ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, edit.width);
    // Asked for the place of its expected size; where it goes is settled by its real one, as it
    // shows (tipProcedure).
    const LRESULT size =
        ::SendMessageW(tip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool));
    const ScreenPoint expected = placeFor(LOWORD(size) + 2, HIWORD(size) + 2);
    ::SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(expected.left, expected.top));
    showing_ = true;
    ::SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    if (tip_ == nullptr) {
        showing_ = false;
        return;
    }
    // Told as the refusal's announcement, with the text already in place.
    ::NotifyWinEvent(EVENT_OBJECT_SHOW, tip_, OBJID_WINDOW, CHILDID_SELF);
    shown_ = true;
    ::SetTimer(edit_, kHideTimerId, kShownMs, nullptr);
}

void BalloonTip::hide() {
    ::KillTimer(edit_, kHideTimerId);
    showing_ = false;
    if (shown_ && ::IsWindow(tip_)) {
        TTTOOLINFOW tool = toolOf(edit_, nullptr);
        ::SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
    shown_ = false;
}

std::wstring linesWithin(const std::wstring& text, HFONT font, int width) {
    const HDC screen = ::GetDC(nullptr);
    if (screen == nullptr) {
        return text;
    }
    const HGDIOBJ previous =
        ::SelectObject(screen, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    const auto widthOf = [&](const std::wstring& line) {
        SIZE size{};
        ::GetTextExtentPoint32W(screen, line.c_str(), static_cast<int>(line.size()), &size);
        return size.cx;
    };
    std::wstring lines;
    std::wstring line;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L' ', start), text.size());
        const std::wstring word = text.substr(start, end - start);
        const std::wstring longer = line.empty() ? word : line + L' ' + word;
        if (line.empty() || widthOf(longer) <= width) {
            line = longer;
        } else {
            lines += line + L"\r\n";
            line = word;
        }
        start = end + 1;
    }
    lines += line;
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    return lines;
}

}  // namespace xolrc::win32

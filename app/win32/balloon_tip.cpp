// A tracking tooltip placed by the shared rule (refusal_tip_placement.h) at absolute screen
// coordinates. The tooltip sizes itself when it shows, by its title, icon and wrapped text,
// and only then is its real size known: the move it makes as it shows is corrected on its
// way (WM_WINDOWPOSCHANGING), so that it is never seen, not even for one frame, where only
// its expected size would put it.
#include "balloon_tip.h"

#include <commctrl.h>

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
    TTTOOLINFOW tool = toolOf(edit_, text_.data());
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
    TTTOOLINFOW tool = toolOf(edit_, text_.data());
    ::SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(tip_, TTM_SETTITLEW, TTI_ERROR, reinterpret_cast<LPARAM>(title_.c_str()));
    // As wide as the edit, so a long text wraps and the tip grows with the window's scale.
    const ScreenRect edit = screenRectOf(edit_);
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

}  // namespace xolrc::win32

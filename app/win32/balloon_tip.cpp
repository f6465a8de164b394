// A tracking tooltip placed by the shared rule (refusal_tip_placement.h) at absolute screen
// coordinates.
#include "balloon_tip.h"

#include <commctrl.h>

#include <array>
#include <span>

#include "refusal_tip_placement.h"

namespace xolrc::win32 {
namespace {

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
    TTTOOLINFOW tool = toolOf(edit_, text_.data());
    ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return true;
}

// Placed by its real outer size, known once it is up.
void BalloonTip::place() {
    const ScreenRect now = screenRectOf(tip_);
    const Controls clear = controlsToKeepClear(edit_);
    const ScreenPoint at = refusalTipPosition(screenRectOf(edit_), now.width, now.height,
                                              clear.all(), workAreaOf(edit_));
    if (at.left != now.left || at.top != now.top) {
        ::SetWindowPos(tip_, HWND_TOPMOST, at.left, at.top, 0, 0,
                       SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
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
    // Shown where it is to go by its expected size, then moved by its real one.
    const LRESULT size =
        ::SendMessageW(tip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool));
    const Controls clear = controlsToKeepClear(edit_);
    const ScreenPoint at = refusalTipPosition(edit, LOWORD(size) + 2, HIWORD(size) + 2, clear.all(),
                                              workAreaOf(edit_));
    ::SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.left, at.top));
    ::SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    place();
    // Told as the refusal's announcement, with the text already in place.
    ::NotifyWinEvent(EVENT_OBJECT_SHOW, tip_, OBJID_WINDOW, CHILDID_SELF);
    shown_ = true;
    ::SetTimer(edit_, kHideTimerId, kShownMs, nullptr);
}

void BalloonTip::hide() {
    ::KillTimer(edit_, kHideTimerId);
    if (shown_ && ::IsWindow(tip_)) {
        TTTOOLINFOW tool = toolOf(edit_, nullptr);
        ::SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
    shown_ = false;
}

}  // namespace xolrc::win32

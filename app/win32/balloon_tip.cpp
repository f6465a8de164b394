// EM_SHOWBALLOONTIP first; a tracking tooltip with the balloon style where the edit answers
// it with FALSE (an edit of common controls 5, or Wine's).
#include "balloon_tip.h"

#include <commctrl.h>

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

// Where the balloon's stem points: below the caret, or below the edit's left end when the
// edit has no caret.
POINT stemPoint(HWND edit) {
    RECT client{};
    ::GetClientRect(edit, &client);
    POINT caret{};
    if (::GetFocus() != edit || !::GetCaretPos(&caret)) {
        caret.x = client.left;
    }
    POINT point{caret.x, client.bottom};
    ::ClientToScreen(edit, &point);
    return point;
}

}  // namespace

BalloonTip::~BalloonTip() {
    if (ownTip_ != nullptr && ::IsWindow(ownTip_)) {
        ::DestroyWindow(ownTip_);
    }
}

bool BalloonTip::createOwnTip() {
    if (ownTip_ != nullptr && ::IsWindow(ownTip_)) {
        return true;
    }
    const HWND owner = ::GetAncestor(edit_, GA_ROOT);
    ownTip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_NOPREFIX | TTS_BALLOON | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                                nullptr, nullptr, nullptr);
    if (ownTip_ == nullptr) {
        return false;
    }
    TTTOOLINFOW tool = toolOf(edit_, text_.data());
    ::SendMessageW(ownTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return true;
}

void BalloonTip::show(const std::wstring& title, const std::wstring& text) {
    hide();
    title_ = title;
    text_ = text;
    EDITBALLOONTIP tip{sizeof tip, title_.c_str(), text_.c_str(), TTI_ERROR};
    if (::SendMessageW(edit_, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip))) {
        return;
    }
    if (!createOwnTip()) {
        ::MessageBeep(MB_OK);  // no tip to be had: at least the edit's old signal
        return;
    }
    TTTOOLINFOW tool = toolOf(edit_, text_.data());
    ::SendMessageW(ownTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(ownTip_, TTM_SETTITLEW, TTI_ERROR, reinterpret_cast<LPARAM>(title_.c_str()));
    // As wide as the edit, so a long text wraps and the tip grows with the window's scale.
    RECT edit{};
    ::GetWindowRect(edit_, &edit);
    ::SendMessageW(ownTip_, TTM_SETMAXTIPWIDTH, 0, edit.right - edit.left);
    const POINT stem = stemPoint(edit_);
    ::SendMessageW(ownTip_, TTM_TRACKPOSITION, 0, MAKELPARAM(stem.x, stem.y));
    ::SendMessageW(ownTip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    ownTipShown_ = true;
}

void BalloonTip::hide() {
    if (ownTipShown_ && ::IsWindow(ownTip_)) {
        TTTOOLINFOW tool = toolOf(edit_, nullptr);
        ::SendMessageW(ownTip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
    ownTipShown_ = false;
}

}  // namespace xolrc::win32

// The tip an edit shows for text it will not take: a tracking tooltip with the error icon, a
// title and the hint, never in the way. It goes beside the edit clear of every other control
// that takes the focus (the other field, the button) by the shared placement rule, and goes
// at the next accepted key, a click, the loss of the focus or after a few seconds. Each
// refusal shows it anew and tells assistive technology so with the tooltip's
// EVENT_OBJECT_SHOW (NotifyWinEvent, which Windows XP has; Wine sends none of its own), which
// screen readers read out with the tip's text.
#pragma once

#include <windows.h>

#include <string>

#include "screen_geometry.h"

namespace xolrc::win32 {

class BalloonTip {
public:
    explicit BalloonTip(HWND edit) : edit_(edit) {}
    ~BalloonTip();
    BalloonTip(const BalloonTip&) = delete;
    BalloonTip& operator=(const BalloonTip&) = delete;

    // The edit's timer that puts the tip away, and after how long.
    static constexpr UINT_PTR kHideTimerId = 0x5844;
    static constexpr UINT kShownMs = 5000;

    // Shows the tip with an error icon beside the edit.
    void show(const std::wstring& title, const std::wstring& text);
    // Hides it; nothing happens when none is up.
    void hide();
    bool shown() const { return shown_; }

private:
    bool createTip();
    // Where the rule puts a tip of this outer size.
    ScreenPoint placeFor(int width, int height) const;
    static LRESULT CALLBACK tipProcedure(HWND tip, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data) noexcept;

    HWND edit_;
    HWND tip_ = nullptr;  // the tooltip window, made on the first show
    bool shown_ = false;
    bool showing_ = false;  // from the tip's activation to its hiding: its moves are placed
    // The tooltip keeps a pointer to the text, so it lives here: the text as said (the tip's
    // window text, which screen readers read) and as drawn, in lines.
    std::wstring title_;
    std::wstring text_;
    std::wstring drawnText_;
};

// The text in lines at its spaces only, each at most width pixels wide in the font (a word
// wider than that on a line of its own), joined by CR LF. The tooltip's own wrapping may break
// inside a word (Wine's breaks "U+0009" between "U" and "+"); lines that fit it break nowhere.
std::wstring linesWithin(const std::wstring& text, HFONT font, int width);

}  // namespace xolrc::win32

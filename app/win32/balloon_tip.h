// The balloon tip an edit shows for a character it will not take: the edit's own
// (EM_SHOWBALLOONTIP, common controls 6), or, where the edit has none, a balloon tooltip
// made to look and point the same.
#pragma once

#include <windows.h>

#include <string>

namespace xolrc::win32 {

class BalloonTip {
public:
    explicit BalloonTip(HWND edit) : edit_(edit) {}
    ~BalloonTip();
    BalloonTip(const BalloonTip&) = delete;
    BalloonTip& operator=(const BalloonTip&) = delete;

    // Shows the tip with an error icon, pointing at the caret.
    void show(const std::wstring& title, const std::wstring& text);
    // Hides it; nothing happens when none is up.
    void hide();

private:
    bool createOwnTip();

    HWND edit_;
    HWND ownTip_ = nullptr;  // the tooltip window, made on the first show the edit cannot do
    bool ownTipShown_ = false;
    // The tooltip keeps a pointer to the text, so it lives here.
    std::wstring title_;
    std::wstring text_;
};

}  // namespace xolrc::win32

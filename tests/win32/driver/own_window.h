// A hidden window of the test program's own: the clipboard's owner, and something other
// than the tool to activate.
#pragma once

#include <windows.h>

namespace xolrc::driver {

class OwnWindow {
public:
    OwnWindow();
    ~OwnWindow();
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;

    HWND handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

}  // namespace xolrc::driver

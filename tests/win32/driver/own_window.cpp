// The test program's own window, of a class that only does the defaults.
#include "own_window.h"

namespace xolrc::driver {
namespace {

constexpr const wchar_t* kOwnWindowClass = L"XolrcDriverWindow";

}  // namespace

OwnWindow::OwnWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kOwnWindowClass;
    ::RegisterClassW(&windowClass);  // fails harmlessly when a second object registers again
    window_ = ::CreateWindowExW(0, kOwnWindowClass, L"driver", WS_OVERLAPPEDWINDOW, 600, 500, 200,
                                100, nullptr, nullptr, windowClass.hInstance, nullptr);
}

OwnWindow::~OwnWindow() {
    if (window_ != nullptr) {
        ::DestroyWindow(window_);
    }
}

}  // namespace xolrc::driver

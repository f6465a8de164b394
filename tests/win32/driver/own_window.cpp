// The test program's own window, of a class that only does the defaults.
#include "own_window.h"

#include "window_class.h"

namespace xolrc::driver {
namespace {

constexpr const wchar_t* kOwnWindowClass = L"XolrcDriverWindow";

}  // namespace

OwnWindow::OwnWindow() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    win32::registerWindowClass(
        {kOwnWindowClass, ::DefWindowProcW, instance, nullptr, nullptr, nullptr});
    window_ = ::CreateWindowExW(0, kOwnWindowClass, L"driver", WS_OVERLAPPEDWINDOW, 600, 500, 200,
                                100, nullptr, nullptr, instance, nullptr);
}

OwnWindow::~OwnWindow() {
    if (window_ != nullptr) {
        ::DestroyWindow(window_);
    }
}

}  // namespace xolrc::driver

// RegisterClassExW for the tool's window classes.
#include "window_class.h"

#include <stdexcept>

namespace xolrc::win32 {

void registerWindowClass(const WindowClassDesign& design) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = design.procedure;
    windowClass.hInstance = design.instance;
    windowClass.hIcon = design.icon;
    windowClass.hIconSm = design.smallIcon;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = design.background;
    windowClass.lpszClassName = design.name;
    if (!::RegisterClassExW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw std::runtime_error("cannot register a window class of the tool");
    }
}

}  // namespace xolrc::win32

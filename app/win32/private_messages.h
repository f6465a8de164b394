// The messages the tool posts to its own windows, each with a number of its own.
#pragma once

#include <windows.h>

namespace xolrc::win32 {

enum PrivateMessage : UINT {
    // To the application window on activation, so the main window is activated once this
    // activation has finished.
    kPassActivation = WM_APP + 1,
    // To the main window when the button takes the focus: Wine's dialog manager takes the
    // default style off every button after it has moved the focus with Tab, so it is put
    // back afterwards.
    kMarkFocusedButtonDefault = WM_APP + 2,
};

}  // namespace xolrc::win32

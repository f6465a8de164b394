// Pixels per inch for the window's monitor: the design is in pixels at 96 dpi and every
// position, size and font height is scaled to the monitor's. The functions newer Windows
// versions have for this are looked up at run time, so XOLRC.exe still starts where they are
// missing (it then lays out for the system's dpi).
#pragma once

#include <windows.h>

namespace xolrc::win32 {

inline constexpr int kDesignDpi = 96;

// WM_DPICHANGED, sent from Windows 8.1 on when the window moves to a monitor of another dpi;
// the headers for Windows XP do not name it.
inline constexpr UINT kDpiChangedMessage = 0x02E0;

// A designed length in pixels at dpi, rounded to nearest as a form designer's scaling does.
int scaledForDpi(int designed, int dpi);

// The dpi of the monitor that shows the window (of the system where Windows knows no other).
int dpiForWindow(HWND window);
// The dpi of the monitor, or of the system.
int dpiForMonitor(HMONITOR monitor);

// The system's fonts and metrics for the caption, the menus and the message boxes, at the
// given dpi; false when Windows gives none.
bool nonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, int dpi);

}  // namespace xolrc::win32

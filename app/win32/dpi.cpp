// GetDpiForWindow and the *ForDpi functions (Windows 10), GetDpiForMonitor (Windows 8.1),
// found with GetProcAddress; the screen's LOGPIXELSY and the plain functions where they are
// missing. Where the system has no dpi of its own per monitor the metrics the plain
// functions give are scaled.
#include "dpi.h"

#include <initializer_list>

namespace xolrc::win32 {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

template <typename Function>
Function user32Function(const char* name) {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

// shcore.dll is there from Windows 8.1 on; once loaded it stays, as system DLLs do.
GetDpiForMonitorFunction getDpiForMonitorFunction() {
    HMODULE shcore = ::GetModuleHandleW(L"shcore.dll");
    if (shcore == nullptr) {
        shcore = ::LoadLibraryW(L"shcore.dll");
    }
    if (shcore == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<GetDpiForMonitorFunction>(
        reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")));
}

int systemDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
    if (screen != nullptr) {
        ::ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : kDesignDpi;
}

void scaleFont(LOGFONTW& font, int dpi, int fromDpi) {
    font.lfHeight = ::MulDiv(font.lfHeight, dpi, fromDpi);
}

}  // namespace

int scaledForDpi(int designed, int dpi) {
    return ::MulDiv(designed, dpi, kDesignDpi);
}

int dpiForMonitor(HMONITOR monitor) {
    const GetDpiForMonitorFunction getDpiForMonitor = getDpiForMonitorFunction();
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (getDpiForMonitor != nullptr && monitor != nullptr &&
        SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &dpiX, &dpiY)) && dpiY > 0) {
        return static_cast<int>(dpiY);
    }
    return systemDpi();
}

int dpiForWindow(HWND window) {
    const auto getDpiForWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) {
            return static_cast<int>(dpi);
        }
    }
    return dpiForMonitor(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

bool nonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, int dpi) {
    const auto forDpi =
        user32Function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    metrics = NONCLIENTMETRICSW{};
    metrics.cbSize = sizeof metrics;
    if (forDpi != nullptr &&
        forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
        return true;
    }
    metrics = NONCLIENTMETRICSW{};
    metrics.cbSize = sizeof metrics;
    // Built for Windows XP, the structure has the size every version takes.
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return false;
    }
    const int fromDpi = systemDpi();
    if (dpi != fromDpi) {
        for (LOGFONTW* font :
             {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
              &metrics.lfStatusFont, &metrics.lfMessageFont}) {
            scaleFont(*font, dpi, fromDpi);
        }
    }
    return true;
}

}  // namespace xolrc::win32

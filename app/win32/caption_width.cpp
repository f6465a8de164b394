// The caption measured in lfCaptionFont; the margin is two average letters of that font on
// each side, the room Windows leaves around the caption text and the buttons.
#include "caption_width.h"

#include "dpi.h"
#include "owned_handles.h"

namespace xolrc::win32 {

int frameWidthForCaption(HWND window, int dpi) {
    NONCLIENTMETRICSW metrics{};
    if (!nonClientMetricsForDpi(metrics, dpi)) {
        return 0;
    }
    wchar_t caption[128] = {};
    const int length = ::GetWindowTextW(window, caption, 128);
    const UniqueFont font(::CreateFontIndirectW(&metrics.lfCaptionFont));
    const HDC dc = ::GetDC(window);
    const HGDIOBJ previous = ::SelectObject(dc, font.get());
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, caption, length, &extent);
    TEXTMETRICW letters{};
    ::GetTextMetricsW(dc, &letters);
    ::SelectObject(dc, previous);
    ::ReleaseDC(window, dc);

    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
    return static_cast<int>(extent.cx) + 4 * static_cast<int>(letters.tmAveCharWidth) +
           metrics.iCaptionWidth + (frame.right - frame.left);
}

}  // namespace xolrc::win32

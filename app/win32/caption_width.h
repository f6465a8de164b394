// How wide a box's frame must be to show its whole caption: the caption's text in the
// system's caption font, a margin, the close button and the frame's edges.
#pragma once

#include <windows.h>

namespace xolrc::win32 {

// For a top-level window with a caption and a close button, at the given dpi.
int frameWidthForCaption(HWND window, int dpi);

}  // namespace xolrc::win32

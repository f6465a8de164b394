// Where the two dialogs go when they open, by their outer frames: the save dialog on the
// main window's monitor, centred across and a third of the way down the free height; the
// plain message box centred on its monitor, its text wrapped to half the monitor's width. On a
// small screen, or at a large scale factor, neither is larger than the monitor's available area
// nor reaches past it.
#pragma once

#include "screen_geometry.h"

namespace xolrc {

// Top-left corner of the save dialog's outer frame of the given size; whole pixels, the
// halves and thirds rounded toward zero.
ScreenPoint saveDialogPosition(const ScreenRect& monitor, int dialogWidth, int dialogHeight);

// Top-left corner of the plain message box's outer frame of the given size, centred on the
// monitor; the halves rounded toward zero.
ScreenPoint plainMessageBoxPosition(const ScreenRect& monitor, int boxWidth, int boxHeight);

// The frame the save dialog takes on the main window's monitor: never larger than the
// monitor's available area (cut to it where it would be), placed by saveDialogPosition for
// that size, and moved, as little as needed, to lie inside the area. An empty area leaves the
// size and the rule's place.
ScreenRect saveDialogFrame(const ScreenRect& monitor, const ScreenRect& availableArea,
                           int dialogWidth, int dialogHeight);

// The same for the plain message box, placed by plainMessageBoxPosition.
ScreenRect plainMessageBoxFrame(const ScreenRect& monitor, const ScreenRect& availableArea,
                                int boxWidth, int boxHeight);

// The widest the message boxes wrap their texts: half the monitor's width, never zero.
int messageBoxWrapWidth(const ScreenRect& monitor);

}  // namespace xolrc

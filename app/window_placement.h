// Where the main window opens: at its designed place, unless that would put part of its
// outer frame outside the screen's available area (at a large scale factor, say); then it
// is moved, keeping its size, just far enough to lie inside.
#pragma once

#include "screen_geometry.h"

namespace xolrc {

// Top-left corner of the window's outer frame. A frame that fits stays where it is; one
// that overhangs the right or bottom edge moves left or up by as much; one that still
// starts before the left or top edge (larger than the area) moves to that edge, so that
// its caption and system menu can be reached. An empty area leaves the frame in place.
ScreenPoint keptOnScreen(const ScreenRect& frame, const ScreenRect& availableArea);

}  // namespace xolrc

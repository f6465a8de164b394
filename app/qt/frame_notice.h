// Tells which of the window system's events may bring a window's frame: on X11 the window
// manager reparents the window into its frame, sets _NET_FRAME_EXTENTS on it and sends it
// a ConfigureNotify, in an order and at a time of its own. Qt turns none of these into an
// event of the widget's when the frame alone changes, but passes each to its nativeEvent.
#pragma once

#include <QByteArray>

namespace xolrc {

// True for an event after which the window's frame margins may read differently: X11's
// ReparentNotify, ConfigureNotify and PropertyNotify. Qt updates its frame margins only
// after nativeEvent has returned, so a caller looks at them from a queued call.
bool mayBringFrame(const QByteArray& eventType, const void* message);

}  // namespace xolrc

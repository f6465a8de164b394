// Where the plain message box and its two controls go, worked out from measurements alone:
// the message font's dialog units, the wrapped text's size, the frame's extra size and the
// monitor. Creating the controls is the box's own business.
#pragma once

#include "dialog_placement.h"

namespace xolrc::win32 {

struct PlainBoxMeasures {
    ScreenRect monitor;
    // The message font's average character width and height (a dialog unit is a quarter
    // of the one across and an eighth of the other down).
    int baseUnitX = 1;
    int baseUnitY = 1;
    // The text's size as wrapped to messageBoxWrapWidth.
    int textWidth = 0;
    int textHeight = 0;
    // What the frame adds to the client area across and down.
    int frameExtraWidth = 0;
    int frameExtraHeight = 0;
    // The frame's width that shows the whole caption: its text, the close button and the
    // frame's edges.
    int captionFrameWidth = 0;
};

struct PlainBoxLayout {
    ScreenRect frame;   // on the screen
    ScreenRect text;    // in the client area
    ScreenRect button;  // in the client area
};

// The text above a centred "OK" button of 50 by 14 dialog units, with margins of 8 across
// and 8 down and 10 between them; the box at least as wide as its caption needs, its frame
// centred on the monitor.
PlainBoxLayout layOutPlainBox(const PlainBoxMeasures& measures);

}  // namespace xolrc::win32

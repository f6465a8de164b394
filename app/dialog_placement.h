// Where the save dialog goes when it opens: on the main window's monitor, centred
// across and a third of the way down the free height.
#pragma once

namespace xolrc {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ScreenPoint {
    int left = 0;
    int top = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Top-left corner for a dialog of the given size; whole pixels, the halves and
// thirds rounded toward zero.
ScreenPoint saveDialogPosition(const ScreenRect& monitor, int dialogWidth, int dialogHeight);

}  // namespace xolrc

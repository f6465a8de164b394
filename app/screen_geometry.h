// Places and sizes on the screen, in pixels: what the placement rules and the form's
// layout take and give.
#pragma once

namespace xolrc {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
    int left = 0;
    int top = 0;
    bool operator==(const ScreenPoint&) const = default;
};

}  // namespace xolrc

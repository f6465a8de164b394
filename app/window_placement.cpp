// The main window's place on its screen.
#include "window_placement.h"

#include <algorithm>

namespace xolrc {
namespace {

// One axis: the start of a span of the given length kept within [areaStart, areaEnd).
int keptWithin(int start, int length, int areaStart, int areaLength) {
    const int areaEnd = areaStart + areaLength;
    if (start + length > areaEnd) {
        start = areaEnd - length;
    }
    return std::max(start, areaStart);
}

}  // namespace

ScreenPoint keptOnScreen(const ScreenRect& frame, const ScreenRect& availableArea) {
    if (availableArea.width <= 0 || availableArea.height <= 0) {
        return {frame.left, frame.top};
    }
    return {keptWithin(frame.left, frame.width, availableArea.left, availableArea.width),
            keptWithin(frame.top, frame.height, availableArea.top, availableArea.height)};
}

}  // namespace xolrc

// The placement rules of the save dialog and the plain message box.
#include "dialog_placement.h"

#include <algorithm>

#include "window_placement.h"

namespace xolrc {
namespace {

using Rule = ScreenPoint (*)(const ScreenRect& monitor, int width, int height);

ScreenRect frameOnArea(Rule rule, const ScreenRect& monitor, const ScreenRect& area, int width,
                       int height) {
    if (area.width > 0 && area.height > 0) {
        width = std::min(width, area.width);
        height = std::min(height, area.height);
    }
    const ScreenPoint byRule = rule(monitor, width, height);
    const ScreenPoint kept = keptOnScreen({byRule.left, byRule.top, width, height}, area);
    return {kept.left, kept.top, width, height};
}

}  // namespace

ScreenPoint saveDialogPosition(const ScreenRect& monitor, int dialogWidth, int dialogHeight) {
    return {monitor.left + (monitor.width - dialogWidth) / 2,
            monitor.top + (monitor.height - dialogHeight) / 3};
}

ScreenPoint plainMessageBoxPosition(const ScreenRect& monitor, int boxWidth, int boxHeight) {
    return {monitor.left + (monitor.width - boxWidth) / 2,
            monitor.top + (monitor.height - boxHeight) / 2};
}

ScreenRect saveDialogFrame(const ScreenRect& monitor, const ScreenRect& availableArea,
                           int dialogWidth, int dialogHeight) {
    return frameOnArea(saveDialogPosition, monitor, availableArea, dialogWidth, dialogHeight);
}

ScreenRect plainMessageBoxFrame(const ScreenRect& monitor, const ScreenRect& availableArea,
                                int boxWidth, int boxHeight) {
    return frameOnArea(plainMessageBoxPosition, monitor, availableArea, boxWidth, boxHeight);
}

int messageBoxWrapWidth(const ScreenRect& monitor) {
    return std::max(monitor.width / 2, 1);
}

}  // namespace xolrc

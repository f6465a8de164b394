// The placement rules of the save dialog and the plain message box.
#include "dialog_placement.h"

#include <algorithm>

namespace xolrc {

ScreenPoint saveDialogPosition(const ScreenRect& monitor, int dialogWidth, int dialogHeight) {
    return {monitor.left + (monitor.width - dialogWidth) / 2,
            monitor.top + (monitor.height - dialogHeight) / 3};
}

ScreenPoint plainMessageBoxPosition(const ScreenRect& monitor, int boxWidth, int boxHeight) {
    return {monitor.left + (monitor.width - boxWidth) / 2,
            monitor.top + (monitor.height - boxHeight) / 2};
}

int messageBoxWrapWidth(const ScreenRect& monitor) {
    return std::max(monitor.width / 2, 1);
}

}  // namespace xolrc

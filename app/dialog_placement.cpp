// The save dialog's placement rule.
#include "dialog_placement.h"

namespace xolrc {

ScreenPoint saveDialogPosition(const ScreenRect& monitor, int dialogWidth, int dialogHeight) {
    return {monitor.left + (monitor.width - dialogWidth) / 2,
            monitor.top + (monitor.height - dialogHeight) / 3};
}

}  // namespace xolrc

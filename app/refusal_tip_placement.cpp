// The refusal tip's placement rule.
#include "refusal_tip_placement.h"

#include <algorithm>

namespace xolrc {
namespace {

ScreenRect onWorkArea(ScreenRect tip, const ScreenRect& workArea) {
    tip.left =
        std::max(workArea.left, std::min(tip.left, workArea.left + workArea.width - tip.width));
    tip.top =
        std::max(workArea.top, std::min(tip.top, workArea.top + workArea.height - tip.height));
    return tip;
}

bool coversAny(const ScreenRect& tip, std::span<const ScreenRect> controls) {
    return std::any_of(controls.begin(), controls.end(),
                       [&](const ScreenRect& control) { return overlaps(tip, control); });
}

}  // namespace

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

ScreenPoint refusalTipPosition(const ScreenRect& field, int tipWidth, int tipHeight,
                               std::span<const ScreenRect> keepClear, const ScreenRect& workArea) {
    int lowest = field.top + field.height;
    for (const ScreenRect& control : keepClear) {
        lowest = std::max(lowest, control.top + control.height);
    }
    const ScreenRect candidates[] = {
        {field.left, field.top + field.height + kRefusalTipGap, tipWidth, tipHeight},
        {field.left, field.top - kRefusalTipGap - tipHeight, tipWidth, tipHeight},
        {field.left, lowest + kRefusalTipGap, tipWidth, tipHeight},
    };
    for (const ScreenRect& candidate : candidates) {
        const ScreenRect placed = onWorkArea(candidate, workArea);
        // The field itself is kept clear as well: its text is what the user reads next.
        if (!coversAny(placed, keepClear) && !overlaps(placed, field)) {
            return {placed.left, placed.top};
        }
    }
    const ScreenRect last = onWorkArea(candidates[2], workArea);
    return {last.left, last.top};
}

}  // namespace xolrc

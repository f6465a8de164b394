// Where a field's refusal tip goes, by outer frames on the screen: it must not be in the way.
// Below the field from its left end; where it would cover a control to keep clear (the other
// field, the button), above the field; where it covers one there too, below the lowest of
// them. Kept on the work area, and tried in the same order once it is moved there.
#pragma once

#include <span>

#include "dialog_placement.h"

namespace xolrc {

// The gap between the tip and the field or control it goes beside.
inline constexpr int kRefusalTipGap = 2;

bool overlaps(const ScreenRect& a, const ScreenRect& b);

ScreenPoint refusalTipPosition(const ScreenRect& field, int tipWidth, int tipHeight,
                               std::span<const ScreenRect> keepClear, const ScreenRect& workArea);

}  // namespace xolrc

// The plain message box's layout maths.
#include "plain_box_layout.h"

#include <algorithm>
#include <cstdint>

namespace xolrc::win32 {
namespace {

// value * numerator / denominator, rounded to nearest as MulDiv does for positive values.
int scaled(int value, int numerator, int denominator) {
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    return static_cast<int>((product + denominator / 2) / denominator);
}

}  // namespace

PlainBoxLayout layOutPlainBox(const PlainBoxMeasures& measures) {
    const int margin = scaled(8, measures.baseUnitX, 4);
    const int topMargin = scaled(8, measures.baseUnitY, 8);
    const int spacing = scaled(10, measures.baseUnitY, 8);
    const int buttonWidth = scaled(50, measures.baseUnitX, 4);
    const int buttonHeight = scaled(14, measures.baseUnitY, 8);
    const int textWidth = std::min(measures.textWidth, messageBoxWrapWidth(measures.monitor));
    const int textHeight = measures.textHeight;

    const int clientWidth = std::max(std::max(textWidth, buttonWidth) + 2 * margin,
                                     measures.captionFrameWidth - measures.frameExtraWidth);
    const int clientHeight = topMargin + textHeight + spacing + buttonHeight + topMargin;
    const int frameWidth = clientWidth + measures.frameExtraWidth;
    const int frameHeight = clientHeight + measures.frameExtraHeight;
    const ScreenPoint place = plainMessageBoxPosition(measures.monitor, frameWidth, frameHeight);

    PlainBoxLayout layout;
    layout.frame = {place.left, place.top, frameWidth, frameHeight};
    layout.text = {margin, topMargin, textWidth, textHeight};
    layout.button = {(clientWidth - buttonWidth) / 2, topMargin + textHeight + spacing, buttonWidth,
                     buttonHeight};
    return layout;
}

}  // namespace xolrc::win32

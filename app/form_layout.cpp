// The form's layout for its measured texts.
#include "form_layout.h"

#include <algorithm>

namespace xolrc::design {
namespace {

// The label at its designed place, grown to its text where the text is larger.
Rect sizedToText(const Component& label, const TextExtent& text) {
    const Rect& designed = label.rect;
    return {designed.left, designed.top, std::max(designed.width, text.width),
            std::max(designed.height, text.height)};
}

// How far the label now reaches past its designed right edge.
int growth(const Component& label, const Rect& sized) {
    return sized.width - label.rect.width;
}

Rect movedRight(const Rect& rect, int by) {
    return {rect.left + by, rect.top, rect.width, rect.height};
}

}  // namespace

FormLayout layoutForTexts(const LabelTexts& texts) {
    FormLayout layout;
    layout.lblProgram = sizedToText(lblProgram, texts.lblProgram);
    layout.lblCmdLine = sizedToText(lblCmdLine, texts.lblCmdLine);
    layout.Label1 = sizedToText(Label1, texts.Label1);

    // The fields and the button stand in one column right of the field labels; it keeps
    // each label's designed distance to its field.
    const int columnShift =
        std::max(growth(lblProgram, layout.lblProgram), growth(lblCmdLine, layout.lblCmdLine));
    layout.edtProgram = movedRight(edtProgram.rect, columnShift);
    layout.edtCmdLine = movedRight(edtCmdLine.rect, columnShift);
    layout.btnCreatePgm = movedRight(btnCreatePgm.rect, columnShift);

    layout.widenedBy = std::max(columnShift, growth(Label1, layout.Label1));
    layout.frame = kForm1.frame;
    layout.frame.width += layout.widenedBy;
    return layout;
}

}  // namespace xolrc::design

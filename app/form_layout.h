// The window laid out for the faces it really got. Each label is sized to its text, never
// smaller than designed, as the designer's self-sizing labels are. A face wider than the
// designed one grows a label past its designed right edge; then what stands to its right
// moves right by as much (the fields and the button, beside the two field labels) and the
// window widens by the largest growth, so no text is cut, no label runs into its field,
// and the right margin stays. With texts that fit their designed boxes every place and
// size is the designed one. Pixels at 96 dpi, as in the design.
#pragma once

#include "form_design.h"

namespace xolrc::design {

// A text's size in the face it is shown in.
struct TextExtent {
    int width = 0;
    int height = 0;
    bool operator==(const TextExtent&) const = default;
};

// The three labels' captions, measured.
struct LabelTexts {
    TextExtent lblProgram{};
    TextExtent lblCmdLine{};
    TextExtent Label1{};
};

struct FormLayout {
    Rect lblProgram{};
    Rect lblCmdLine{};
    Rect Label1{};
    Rect edtProgram{};
    Rect edtCmdLine{};
    Rect btnCreatePgm{};
    Rect frame{};       // the outer frame at the designed place, widened by widenedBy
    int widenedBy = 0;  // pixels added to the designed width; 0 with the designed faces
    bool operator==(const FormLayout&) const = default;
};

FormLayout layoutForTexts(const LabelTexts& texts);

}  // namespace xolrc::design

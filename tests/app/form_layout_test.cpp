// The window laid out for measured texts, one row a face: the designed layout where the
// texts fit, and labels, fields, button and frame as far as a wider face needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "form_layout.h"

namespace xolrc::design {
namespace {

// The design, written out here on its own.
constexpr Rect kLblProgram{29, 63, 39, 13};
constexpr Rect kLblCmdLine{29, 99, 70, 13};
constexpr Rect kLabel1{29, 13, 429, 24};
constexpr Rect kEdtProgram{108, 59, 324, 21};
constexpr Rect kEdtCmdLine{108, 95, 324, 21};
constexpr Rect kBtnCreatePgm{294, 133, 136, 25};
constexpr Rect kFrame{207, 114, 498, 216};

Rect grown(Rect rect, int width, int height) {
    rect.width = width;
    rect.height = height;
    return rect;
}

Rect shifted(Rect rect, int by) {
    rect.left += by;
    return rect;
}

FormLayout designedWidenedBy(int by) {
    return {kLblProgram,
            kLblCmdLine,
            kLabel1,
            kEdtProgram,
            kEdtCmdLine,
            kBtnCreatePgm,
            grown(kFrame, kFrame.width + by, kFrame.height),
            by};
}

TEST(FormLayout, SizesLabelsToTheirTextsAndWidensOnlyAsFarAsTheyGrow) {
    struct Case {
        const char* name;
        LabelTexts texts;
        FormLayout expected;
    };
    const Case cases[] = {
        // Liberation Sans Narrow, the face the designed one's metrics stand for.
        {"designed face", {{35, 12}, {61, 12}, {395, 23}}, designedWidenedBy(0)},
        {"texts exactly the designed sizes", {{39, 13}, {70, 13}, {429, 24}}, designedWidenedBy(0)},
        {"nothing measured", {}, designedWidenedBy(0)},
        {"heading wider: the window widens by as much, the fields stay",
         {{35, 12}, {61, 12}, {531, 23}},
         [] {
             FormLayout layout = designedWidenedBy(102);
             layout.Label1 = grown(kLabel1, 531, 24);
             return layout;
         }()},
        {"command-line label wider: the column moves, the window widens",
         {{35, 12}, {83, 12}, {395, 23}},
         [] {
             FormLayout layout = designedWidenedBy(13);
             layout.lblCmdLine = grown(kLblCmdLine, 83, 13);
             layout.edtProgram = shifted(kEdtProgram, 13);
             layout.edtCmdLine = shifted(kEdtCmdLine, 13);
             layout.btnCreatePgm = shifted(kBtnCreatePgm, 13);
             return layout;
         }()},
        // DejaVu Sans at the designed heights: the column moves by the larger growth
        // of the two field labels, the window by the heading's.
        {"every label wider and taller",
         {{46, 14}, {83, 14}, {531, 25}},
         [] {
             FormLayout layout = designedWidenedBy(102);
             layout.lblProgram = grown(kLblProgram, 46, 14);
             layout.lblCmdLine = grown(kLblCmdLine, 83, 14);
             layout.Label1 = grown(kLabel1, 531, 25);
             layout.edtProgram = shifted(kEdtProgram, 13);
             layout.edtCmdLine = shifted(kEdtCmdLine, 13);
             layout.btnCreatePgm = shifted(kBtnCreatePgm, 13);
             return layout;
         }()},
        {"program label past the heading's growth",
         {{80, 12}, {61, 12}, {440, 23}},
         [] {
             FormLayout layout = designedWidenedBy(41);
             layout.lblProgram = grown(kLblProgram, 80, 13);
             layout.Label1 = grown(kLabel1, 440, 24);
             layout.edtProgram = shifted(kEdtProgram, 41);
             layout.edtCmdLine = shifted(kEdtCmdLine, 41);
             layout.btnCreatePgm = shifted(kBtnCreatePgm, 41);
             return layout;
         }()},
        {"taller texts only: nothing moves",
         {{30, 20}, {60, 20}, {400, 30}},
         [] {
             FormLayout layout = designedWidenedBy(0);
             layout.lblProgram = grown(kLblProgram, 39, 20);
             layout.lblCmdLine = grown(kLblCmdLine, 70, 20);
             layout.Label1 = grown(kLabel1, 429, 30);
             return layout;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormLayout layout = layoutForTexts(c.texts);
        EXPECT_EQ(layout.lblProgram, c.expected.lblProgram);
        EXPECT_EQ(layout.lblCmdLine, c.expected.lblCmdLine);
        EXPECT_EQ(layout.Label1, c.expected.Label1);
        EXPECT_EQ(layout.edtProgram, c.expected.edtProgram);
        EXPECT_EQ(layout.edtCmdLine, c.expected.edtCmdLine);
        EXPECT_EQ(layout.btnCreatePgm, c.expected.btnCreatePgm);
        EXPECT_EQ(layout.frame, c.expected.frame);
        EXPECT_EQ(layout.widenedBy, c.expected.widenedBy);
    }
}

// Whatever the face, no label reaches its field, nothing comes closer to the window's right
// edge than designed, and the window grows no more than the largest growth.
TEST(FormLayout, KeepsEachLabelClearOfItsFieldAndTheRightMargins) {
    const auto right = [](const Rect& rect) { return rect.left + rect.width; };
    for (int extra = 0; extra <= 200; extra += 7) {
        for (const LabelTexts& texts :
             {LabelTexts{{39 + extra, 13}, {70, 13}, {429, 24}},
              LabelTexts{{39, 13}, {70 + extra, 13}, {429, 24}},
              LabelTexts{{39, 13}, {70, 13}, {429 + extra, 24}},
              LabelTexts{{39 + extra, 13}, {70 + extra / 2, 13}, {429 + extra / 3, 24}}}) {
            SCOPED_TRACE(extra);
            const FormLayout layout = layoutForTexts(texts);
            EXPECT_LE(right(layout.lblProgram), layout.edtProgram.left);
            EXPECT_LE(right(layout.lblCmdLine), layout.edtCmdLine.left);
            const std::pair<Rect, Rect> placedAndDesigned[] = {
                {layout.Label1, kLabel1},         {layout.edtProgram, kEdtProgram},
                {layout.edtCmdLine, kEdtCmdLine}, {layout.btnCreatePgm, kBtnCreatePgm},
                {layout.lblProgram, kLblProgram}, {layout.lblCmdLine, kLblCmdLine}};
            int closest = kFrame.width;
            for (const auto& [placed, designed] : placedAndDesigned) {
                const int margin = layout.frame.width - right(placed);
                const int designedMargin = kFrame.width - right(designed);
                EXPECT_GE(margin, designedMargin);
                closest = std::min(closest, margin - designedMargin);
            }
            EXPECT_EQ(closest, 0) << "widened no more than needed";
        }
    }
}

}  // namespace
}  // namespace xolrc::design

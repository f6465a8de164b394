// The refusal tip's place beside the window's designed controls: never over the other field,
// the button or its own field, and on the work area.
#include <gtest/gtest.h>

#include <vector>

#include "form_design.h"
#include "refusal_tip_placement.h"

namespace xolrc {
namespace {

// The window's client area at the screen's 200,150.
ScreenRect onScreen(const design::Component& component) {
    const design::Rect& r = component.rect;
    return {200 + r.left, 150 + r.top, r.width, r.height};
}

const ScreenRect kScreen{0, 0, 1280, 1024};

TEST(RefusalTipPlacement, KeepsClearOfTheOtherFieldAndTheButton) {
    const ScreenRect program = onScreen(design::edtProgram);
    const ScreenRect cmdLine = onScreen(design::edtCmdLine);
    const ScreenRect button = onScreen(design::btnCreatePgm);
    struct Case {
        const char* field;
        ScreenRect own;
        std::vector<ScreenRect> others;
        ScreenPoint expected;
    };
    const int width = 320;
    const int height = 40;
    const Case cases[] = {
        // Below the program field lies the command line: the tip goes above.
        {"edtProgram", program, {cmdLine, button}, {program.left, program.top - 2 - height}},
        // Below the command line lies the button, above it the program field: below the button.
        {"edtCmdLine", cmdLine, {program, button}, {cmdLine.left, button.top + button.height + 2}},
    };
    for (const Case& c : cases) {
        const ScreenPoint at = refusalTipPosition(c.own, width, height, c.others, kScreen);
        EXPECT_EQ(at, c.expected) << c.field;
        const ScreenRect tip{at.left, at.top, width, height};
        EXPECT_FALSE(overlaps(tip, c.own)) << c.field;
        for (const ScreenRect& other : c.others) {
            EXPECT_FALSE(overlaps(tip, other)) << c.field;
        }
    }
}

TEST(RefusalTipPlacement, BelowTheFieldWhenNothingIsThere) {
    const ScreenRect field{100, 100, 300, 20};
    EXPECT_EQ(refusalTipPosition(field, 200, 30, {}, kScreen), (ScreenPoint{100, 122}));
}

TEST(RefusalTipPlacement, StaysOnTheWorkAreaAndStillClearOfTheControls) {
    // A window at the screen's top: no room above the program field, so the tip goes below
    // everything; at the right edge it is moved left.
    const ScreenRect program{1100, 10, 324, 21};
    const ScreenRect cmdLine{1100, 46, 324, 21};
    const ScreenRect others[] = {cmdLine};
    const ScreenPoint at = refusalTipPosition(program, 320, 40, others, kScreen);
    EXPECT_EQ(at, (ScreenPoint{1280 - 320, 46 + 21 + 2}));
}

TEST(RefusalTipPlacement, OverlapIsStrict) {
    EXPECT_FALSE(overlaps({0, 0, 10, 10}, {10, 0, 10, 10}));
    EXPECT_FALSE(overlaps({0, 0, 10, 10}, {0, 10, 10, 10}));
    EXPECT_TRUE(overlaps({0, 0, 10, 10}, {9, 9, 10, 10}));
}

}  // namespace
}  // namespace xolrc

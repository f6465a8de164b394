// Where the main window opens on its screen's available area, one row a case.
#include <gtest/gtest.h>

#include "window_placement.h"

namespace xolrc {
namespace {

TEST(KeptOnScreen, MovesTheFrameOnlyAsFarAsItOverhangs) {
    struct Case {
        const char* name;
        ScreenRect frame;
        ScreenRect area;
        ScreenPoint expected;
    };
    const Case cases[] = {
        {"fits: the designed place", {207, 114, 498, 216}, {0, 0, 1280, 1024}, {207, 114}},
        {"fits exactly to the corner", {782, 808, 498, 216}, {0, 0, 1280, 1024}, {782, 808}},
        // 1280x1024 at a scale factor of 2 is 640x512 logical pixels.
        {"scale factor 2: past the right edge", {207, 114, 498, 216}, {0, 0, 640, 512}, {142, 114}},
        {"widened for a wider face", {207, 114, 600, 216}, {0, 0, 640, 512}, {40, 114}},
        {"past the bottom edge", {207, 114, 498, 216}, {0, 0, 800, 300}, {207, 84}},
        {"past both", {207, 114, 498, 216}, {0, 0, 600, 240}, {102, 24}},
        {"a panel above: below it", {207, 10, 498, 216}, {0, 30, 1280, 994}, {207, 30}},
        {"a panel on the left", {20, 114, 498, 216}, {48, 0, 1232, 1024}, {48, 114}},
        {"a monitor to the right", {1500, 114, 498, 216}, {1280, 0, 640, 512}, {1422, 114}},
        {"a monitor left of the origin",
         {-2000, 114, 498, 216},
         {-1280, 0, 1280, 1024},
         {-1280, 114}},
        {"larger than the area: its top-left corner inside",
         {207, 114, 498, 216},
         {0, 0, 400, 200},
         {0, 0}},
        {"no area known", {207, 114, 498, 216}, {0, 0, 0, 0}, {207, 114}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptOnScreen(c.frame, c.area), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace xolrc

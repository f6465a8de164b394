// Where the save dialog and the plain message box go on their monitors, one row a case.
#include <gtest/gtest.h>

#include "dialog_placement.h"

namespace xolrc {
namespace {

TEST(SaveDialogPosition, CentredAcrossAndAThirdDown) {
    struct Case {
        const char* name;
        ScreenRect monitor;
        int dialogWidth;
        int dialogHeight;
        ScreenPoint expected;
    };
    const Case cases[] = {
        {"primary monitor", {0, 0, 1920, 1080}, 800, 600, {560, 160}},
        {"monitor to the right", {1920, 0, 1280, 1024}, 600, 400, {2260, 208}},
        {"monitor above and to the left", {-1280, -1024, 1280, 1024}, 600, 424, {-940, -824}},
        {"odd remainders round down", {0, 0, 1025, 770}, 600, 400, {212, 123}},
        {"odd remainders on a negative origin", {-1280, -200, 1280, 1024}, 601, 401, {-941, 7}},
        {"dialog as large as the monitor", {100, 50, 800, 600}, 800, 600, {100, 50}},
        // Larger than the monitor: the halves and thirds are cut toward zero.
        {"dialog larger than the monitor", {0, 0, 800, 600}, 805, 700, {-2, -33}},
        {"larger on a monitor not at 0,0", {1920, 30, 1024, 768}, 1029, 770, {1918, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saveDialogPosition(c.monitor, c.dialogWidth, c.dialogHeight), c.expected)
            << c.name;
    }
}

TEST(PlainMessageBoxPosition, CentredBothWays) {
    struct Case {
        const char* name;
        ScreenRect monitor;
        int boxWidth;
        int boxHeight;
        ScreenPoint expected;
    };
    const Case cases[] = {
        {"primary monitor", {0, 0, 1280, 1024}, 300, 120, {490, 452}},
        {"monitor to the right", {1920, 0, 1280, 1024}, 300, 120, {2410, 452}},
        {"monitor above and to the left", {-1280, -1024, 1280, 1024}, 300, 120, {-790, -572}},
        {"odd remainders round down", {0, 0, 1025, 769}, 300, 120, {362, 324}},
        {"odd remainders on a negative origin", {-1280, -200, 1280, 1024}, 301, 121, {-791, 251}},
        // Wider than the monitor: the half is cut toward zero.
        {"box wider than the monitor", {0, 0, 800, 600}, 805, 603, {-2, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plainMessageBoxPosition(c.monitor, c.boxWidth, c.boxHeight), c.expected)
            << c.name;
    }
}

TEST(MessageBoxWrapWidth, HalfTheMonitorNeverZero) {
    struct Case {
        ScreenRect monitor;
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 1280, 1024}, 640},
        {{-1025, 0, 1025, 768}, 512},  // an odd width rounds down
        {{0, 0, 1, 1}, 1},
        {{0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageBoxWrapWidth(c.monitor), c.expected) << c.monitor.width;
    }
}

}  // namespace
}  // namespace xolrc

namespace xolrc {
namespace {

bool inside(const ScreenRect& frame, const ScreenRect& area) {
    return frame.left >= area.left && frame.top >= area.top &&
           frame.left + frame.width <= area.left + area.width &&
           frame.top + frame.height <= area.top + area.height;
}

// Screens from 1024x768 to 4K at scale factors of 1.25 to 2, in logical pixels, with a panel
// along one edge; dialogs as Qt sizes them there, some larger than the whole screen.
struct ScreenRow {
    const char* name;
    ScreenRect monitor;
    ScreenRect available;
    int width;
    int height;
    ScreenRect saveDialog;
    ScreenRect plainBox;
};

TEST(DialogFrames, NeverLargerThanTheAvailableAreaNorPastIt) {
    const ScreenRow rows[] = {
        // 1024x768 at 2: 512x384, a 24-pixel panel at the top; the dialog is 640x480.
        {"1024x768 at 2",
         {0, 0, 512, 384},
         {0, 24, 512, 360},
         640,
         480,
         {0, 24, 512, 360},
         {0, 24, 512, 360}},
        // At 1.5: 682x512 with a panel at the bottom; wider than the area, not taller.
        {"1024x768 at 1.5",
         {0, 0, 682, 512},
         {0, 0, 682, 482},
         700,
         400,
         {0, 37, 682, 400},
         {0, 56, 682, 400}},
        // At 1.25: 819x614; it fits, but a third down would run past the panel at the bottom.
        {"1024x768 at 1.25",
         {0, 0, 819, 614},
         {0, 0, 819, 560},
         600,
         520,
         {109, 31, 600, 520},
         {109, 40, 600, 520}},
        // A box that fits stands where its rule puts it.
        {"1024x768 at 1.25, a small box",
         {0, 0, 819, 614},
         {0, 0, 819, 584},
         300,
         120,
         {259, 164, 300, 120},
         {259, 247, 300, 120}},
        // A second monitor to the right, 1280x1024 at 1.25 (1024x819), panel on the left.
        {"second monitor at 1.25",
         {1024, 0, 1024, 819},
         {1064, 0, 984, 819},
         1100,
         900,
         {1064, 0, 984, 819},
         {1064, 0, 984, 819}},
        // 4K at 2 (1920x1080) and at 1.25 (3072x1728): the rule's place, untouched.
        {"4K at 2",
         {0, 0, 1920, 1080},
         {0, 0, 1920, 1050},
         800,
         600,
         {560, 160, 800, 600},
         {560, 240, 800, 600}},
        {"4K at 1.25",
         {0, 0, 3072, 1728},
         {0, 32, 3072, 1696},
         800,
         600,
         {1136, 376, 800, 600},
         {1136, 564, 800, 600}},
        // No area known: the rule alone.
        {"no area",
         {0, 0, 800, 600},
         {0, 0, 0, 0},
         805,
         700,
         {-2, -33, 805, 700},
         {-2, -50, 805, 700}},
    };
    for (const ScreenRow& row : rows) {
        const ScreenRect saveDialog =
            saveDialogFrame(row.monitor, row.available, row.width, row.height);
        const ScreenRect plainBox =
            plainMessageBoxFrame(row.monitor, row.available, row.width, row.height);
        EXPECT_EQ(saveDialog, row.saveDialog) << row.name;
        EXPECT_EQ(plainBox, row.plainBox) << row.name;
        if (row.available.width > 0) {
            EXPECT_TRUE(inside(saveDialog, row.available)) << row.name;
            EXPECT_TRUE(inside(plainBox, row.available)) << row.name;
        }
    }
}

}  // namespace
}  // namespace xolrc

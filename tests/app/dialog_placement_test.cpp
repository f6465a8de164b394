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

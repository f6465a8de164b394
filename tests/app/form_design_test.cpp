// The form's shared description against the designed values, written out here on their own.
#include <gtest/gtest.h>

#include <string_view>

#include "form_design.h"

namespace xolrc::design {
namespace {

TEST(FormDesign, WindowHasTheDesignedCaptionPlaceSizeAndFont) {
    EXPECT_EQ(kForm1.caption, "XOL Run Create - by Yastrel");
    EXPECT_EQ(kForm1.frame, (Rect{207, 114, 498, 216}));
    EXPECT_EQ(kForm1.font.face, "MS Sans Serif");
    EXPECT_EQ(kForm1.font.height, -11);
    EXPECT_EQ(kForm1.font.pixelSize(), 11);
}

TEST(FormDesign, ComponentsInTheirStoredOrder) {
    struct Expected {
        std::string_view name;
        Kind kind;
        std::string_view caption;
        Rect rect;
        int maxLength;
        std::optional<int> tabOrder;
        int fontHeight;  // the window's -11 unless the component has its own
    };
    const Expected expected[] = {
        {"lblProgram", Kind::label, "Program", {29, 63, 39, 13}, 0, std::nullopt, -11},
        {"lblCmdLine", Kind::label, "Command Line", {29, 99, 70, 13}, 0, std::nullopt, -11},
        {"Label1",
         Kind::label,
         "Create a VEQ program to run a  NON-XOL program",
         {29, 13, 429, 24},
         0,
         std::nullopt,
         -21},
        {"edtProgram", Kind::singleLineEdit, "", {108, 59, 324, 21}, 40, 0, -11},
        {"edtCmdLine", Kind::singleLineEdit, "", {108, 95, 324, 21}, 80, 1, -11},
        {"btnCreatePgm", Kind::pushButton, "Create VEQ Program", {294, 133, 136, 25}, 0, 2, -11},
        {"eData1", Kind::embeddedData, "", {}, 0, std::nullopt, -11},
        {"SaveDialog1", Kind::saveDialog, "", {}, 0, std::nullopt, -11},
    };
    ASSERT_EQ(kStoredOrder.size(), std::size(expected));
    for (std::size_t i = 0; i < kStoredOrder.size(); ++i) {
        const Component& component = *kStoredOrder[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(component.name, want.name);
        EXPECT_EQ(component.kind, want.kind);
        EXPECT_EQ(component.caption, want.caption);
        EXPECT_EQ(component.rect, want.rect);
        EXPECT_EQ(component.maxLength, want.maxLength);
        EXPECT_EQ(component.tabOrder, want.tabOrder);
        const Font font = component.ownFont.value_or(kForm1.font);
        EXPECT_EQ(font.face, "MS Sans Serif");
        EXPECT_EQ(font.height, want.fontHeight);
    }
}

TEST(FormDesign, SaveDialogSettings) {
    EXPECT_EQ(kSaveDialog1.defaultExtension, "RUN");
    EXPECT_EQ(kSaveDialog1.filter, "*.RUN");
    EXPECT_TRUE(kSaveDialog1.hideReadOnly);
    EXPECT_TRUE(kSaveDialog1.enableSizing);
    EXPECT_FALSE(kSaveDialog1.confirmOverwrite);
    EXPECT_EQ(kSaveDialog1.nameCapacity, 260U);
}

}  // namespace
}  // namespace xolrc::design

// XOLRC.exe on other screens and with other fonts, each in a Wine prefix of its own: at 144
// dpi (LogPixels) every designed place, size and font height at 1.5 times, nothing clipped;
// without "MS Sans Serif" the labels grow to the wider face's text. The test program is DPI
// aware itself, so it sees the tool's pixels unscaled.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "form_design.h"
#include "missing_prerequisite.h"
#include "tool_fixture.h"
#include "win32_text.h"
#include "window_probe.h"

namespace xolrc::driver {
namespace {

class DpiAwareTestProgram : public ::testing::Environment {
public:
    void SetUp() override { ::SetProcessDPIAware(); }
};
::testing::Environment* const kDpiAware =
    ::testing::AddGlobalTestEnvironment(new DpiAwareTestProgram);

// Run by ctest in the prefix made for it (XOLRC_WINEPREFIX names it), a prefix that does not
// give the screen a test is for is a failure; run by hand elsewhere, the test is skipped.
bool inPrefixMadeForIt() {
    wchar_t prefix[8] = {};
    return ::GetEnvironmentVariableW(L"XOLRC_WINEPREFIX", prefix, 8) != 0;
}

int screenDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

// The size of a text in a face, as this program's GDI maps it.
struct TextSize {
    int width = 0;
    int height = 0;
};

TextSize textSize(const std::wstring& text, int fontHeight, const wchar_t* face) {
    const HFONT font = ::CreateFontW(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(screen, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(font);
    return {static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight)};
}

int widthOf(const RECT& r) {
    return r.right - r.left;
}
int heightOf(const RECT& r) {
    return r.bottom - r.top;
}

// A caption of the form's design, as the window shows it: a changed caption is measured as
// it now reads, not as a clipped old one.
std::wstring designCaption(const design::Component& component) {
    return win32::wideFromUtf8Lenient(component.caption);
}

struct Label {
    const char* name;
    HWND control;
    std::wstring text;
    int fontHeight;
};

// Each label shows its whole text, and the window shows each label whole.
void expectLabelsShowTheirText(const Form& form, const wchar_t* face, int formFontHeight,
                               int label1FontHeight) {
    RECT client{};
    ::GetClientRect(form.window, &client);
    const Label labels[] = {
        {"lblProgram", form.lblProgram, designCaption(design::lblProgram), formFontHeight},
        {"lblCmdLine", form.lblCmdLine, designCaption(design::lblCmdLine), formFontHeight},
        {"Label1", form.label1, designCaption(design::Label1), label1FontHeight},
    };
    for (const Label& label : labels) {
        SCOPED_TRACE(label.name);
        const RECT place = placeInParent(label.control);
        const TextSize text = textSize(label.text, label.fontHeight, face);
        EXPECT_GE(widthOf(place), text.width);
        EXPECT_GE(heightOf(place), text.height);
        EXPECT_LE(place.right, client.right) << "cut off by the window's edge";
    }
}

class ScreenAt144Dpi : public ToolWindowTest {
protected:
    void SetUp() override {
        if (screenDpi() != 144) {
            if (inPrefixMadeForIt()) {
                FAIL() << "the prefix made for this test has " << screenDpi() << " dpi";
            }
            XOLRC_MISSING_PREREQUISITE(
                "a Wine prefix with LogPixels 144 (win32.prefix_144dpi makes it); this one has "
                << screenDpi());
        }
        ToolWindowTest::SetUp();
    }
};

TEST_F(ScreenAt144Dpi, EverythingAtOneAndAHalfTimesItsDesignNothingClipped) {
    const Form& f = form();
    ASSERT_TRUE(waitUntil([&] { return ::IsWindowVisible(f.window) != 0; }));
    // The fields and the button: left, top, width and height of the design times 1.5, rounded
    // half away from zero.
    EXPECT_EQ(rectText(placeInParent(f.edtProgram)), "162,89 486x32");
    EXPECT_EQ(rectText(placeInParent(f.edtCmdLine)), "162,143 486x32");
    EXPECT_EQ(rectText(placeInParent(f.btnCreatePgm)), "441,200 204x38");
    // The labels at their places, at least 1.5 times their designed size.
    struct Placed {
        HWND control;
        RECT least;  // left, top, width, height
    };
    for (const Placed& label :
         {Placed{f.lblProgram, {44, 95, 59, 20}}, Placed{f.lblCmdLine, {44, 149, 105, 20}},
          Placed{f.label1, {44, 20, 644, 36}}}) {
        const RECT place = placeInParent(label.control);
        EXPECT_EQ(place.left, label.least.left);
        EXPECT_EQ(place.top, label.least.top);
        EXPECT_GE(widthOf(place), label.least.right);
        EXPECT_GE(heightOf(place), label.least.bottom);
    }

    // The outer frame: the designed place and size times 1.5; wider only by as much as a
    // label has grown past its designed right edge (687), so the design's right margin stays.
    const RECT frame = frameOf(f.window);
    EXPECT_EQ(frame.left, 311);
    EXPECT_EQ(frame.top, 171);
    EXPECT_EQ(heightOf(frame), 324);
    int rightmostLabel = 0;
    for (const HWND label : {f.lblProgram, f.lblCmdLine, f.label1}) {
        rightmostLabel = std::max(rightmostLabel, static_cast<int>(placeInParent(label).right));
    }
    EXPECT_EQ(widthOf(frame), 747 + std::max(rightmostLabel - 687, 0)) << rectText(frame);

    // Nothing clipped: the labels, the button's caption, the fields' line of text. Scaled, the
    // bitmap face MS Sans Serif is drawn in its outline version.
    expectLabelsShowTheirText(f, L"Microsoft Sans Serif", -17, -32);
    RECT button{};
    ::GetClientRect(f.btnCreatePgm, &button);
    EXPECT_LE(textSize(designCaption(design::btnCreatePgm), -17, L"Microsoft Sans Serif").width,
              widthOf(button) - 8);
    for (const HWND edit : {f.edtProgram, f.edtCmdLine}) {
        RECT field{};
        ::GetClientRect(edit, &field);
        EXPECT_LE(textSize(L"Wg", -17, L"Microsoft Sans Serif").height, heightOf(field));
    }
}

class WithoutMsSansSerif : public ToolWindowTest {
protected:
    void SetUp() override {
        const HFONT font = ::CreateFontW(
            -11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
        const HDC screen = ::GetDC(nullptr);
        const HGDIOBJ previous = ::SelectObject(screen, font);
        wchar_t face[LF_FACESIZE] = {};
        ::GetTextFaceW(screen, LF_FACESIZE, face);
        ::SelectObject(screen, previous);
        ::ReleaseDC(nullptr, screen);
        ::DeleteObject(font);
        if (std::wstring(face) == L"MS Sans Serif") {
            if (inPrefixMadeForIt()) {
                FAIL() << "the prefix made for this test has MS Sans Serif";
            }
            XOLRC_MISSING_PREREQUISITE(
                "a Wine prefix without MS Sans Serif (win32.prefix_no_ms_sans_serif makes it)");
        }
        ToolWindowTest::SetUp();
    }
};

TEST_F(WithoutMsSansSerif, LabelsGrowToTheWiderFacesText) {
    const Form& f = form();
    ASSERT_TRUE(waitUntil([&] { return ::IsWindowVisible(f.window) != 0; }));
    expectLabelsShowTheirText(f, L"MS Sans Serif", -11, -21);
    // The heading is wider than designed in the wider face, and the window with it.
    EXPECT_GT(widthOf(placeInParent(f.label1)), 429);
    EXPECT_GT(widthOf(frameOf(f.window)), 498);
    // The fields and the button stay where they were designed.
    EXPECT_EQ(rectText(placeInParent(f.edtProgram)), "108,59 324x21");
    EXPECT_EQ(rectText(placeInParent(f.edtCmdLine)), "108,95 324x21");
    EXPECT_EQ(rectText(placeInParent(f.btnCreatePgm)), "294,133 136x25");
}

}  // namespace
}  // namespace xolrc::driver

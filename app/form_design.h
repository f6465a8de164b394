// The main window's stored description, written once: the window's caption, place, size
// and font, its components in their stored order, and the save dialog's settings. Both
// front-ends build their widgets from it. Positions and sizes are pixels at 96 dpi.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "run_generator.h"
#include "screen_geometry.h"

namespace xolrc::design {

// A rectangle in pixels at 96 dpi, relative to the window's client area for a component.
using Rect = ScreenRect;

// A font as the designer stores it: the face and a negative height, the height of the
// characters in pixels without the internal leading; normal weight, no style, the default
// character set and the system's window-text colour.
struct Font {
    std::string_view face{};
    int height = 0;
    // The characters' height in pixels (11 for a height of -11).
    constexpr int pixelSize() const { return height < 0 ? -height : height; }
};

enum class Kind { label, singleLineEdit, pushButton, embeddedData, saveDialog };

struct Component {
    std::string_view name{};
    Kind kind = Kind::label;
    std::string_view caption{};  // UTF-8; empty for the fields, which start empty
    Rect rect{};                 // empty for the components that are not visible
    int maxLength = 0;           // the most characters an edit accepts; 0 for none
    std::optional<int> tabOrder{};
    std::optional<Font> ownFont{};  // when absent, the window's font
};

struct Window {
    std::string_view caption{};
    Rect frame{};  // the outer frame's place and size
    Font font{};
};

// The title and the initial folder are left to the system.
struct SaveDialogSettings {
    std::string_view defaultExtension{};  // without the dot
    std::string_view filter{};            // one entry, written without a separate pattern part
    bool hideReadOnly = false;
    bool enableSizing = false;
    bool confirmOverwrite = false;
    std::size_t nameCapacity = 0;  // characters, the terminating zero included
};

inline constexpr Font kWindowFont{"MS Sans Serif", -11};

inline constexpr Window kForm1{
    .caption = "XOL Run Create - by Yastrel", .frame = {207, 114, 498, 216}, .font = kWindowFont};

inline constexpr Component lblProgram{
    .name = "lblProgram", .kind = Kind::label, .caption = "Program", .rect = {29, 63, 39, 13}};
inline constexpr Component lblCmdLine{
    .name = "lblCmdLine", .kind = Kind::label, .caption = "Command Line", .rect = {29, 99, 70, 13}};
inline constexpr Component Label1{.name = "Label1",
                                  .kind = Kind::label,
                                  .caption = "Create a VEQ program to run a  NON-XOL program",
                                  .rect = {29, 13, 429, 24},
                                  .ownFont = Font{kWindowFont.face, -21}};
// The limits are the placeholders' widths.
inline constexpr Component edtProgram{.name = "edtProgram",
                                      .kind = Kind::singleLineEdit,
                                      .rect = {108, 59, 324, 21},
                                      .maxLength = kProgramWidth,
                                      .tabOrder = 0};
inline constexpr Component edtCmdLine{.name = "edtCmdLine",
                                      .kind = Kind::singleLineEdit,
                                      .rect = {108, 95, 324, 21},
                                      .maxLength = kCmdLineWidth,
                                      .tabOrder = 1};
inline constexpr Component btnCreatePgm{.name = "btnCreatePgm",
                                        .kind = Kind::pushButton,
                                        .caption = "Create VEQ Program",
                                        .rect = {294, 133, 136, 25},
                                        .tabOrder = 2};
inline constexpr Component eData1{.name = "eData1", .kind = Kind::embeddedData};
inline constexpr Component SaveDialog1{.name = "SaveDialog1", .kind = Kind::saveDialog};

// The stored order, in which the front-ends create the components.
inline constexpr std::array<const Component*, 8> kStoredOrder = {
    &lblProgram, &lblCmdLine,   &Label1, &edtProgram,
    &edtCmdLine, &btnCreatePgm, &eData1, &SaveDialog1};

inline constexpr SaveDialogSettings kSaveDialog1{.defaultExtension = "RUN",
                                                 .filter = "*.RUN",
                                                 .hideReadOnly = true,
                                                 .enableSizing = true,
                                                 .confirmOverwrite = false,
                                                 .nameCapacity = 260};

// The controls that take the focus, in tab order, are also in stored order, so a
// front-end whose tab order is its creation order needs nothing more.
constexpr bool tabOrderFollowsStoredOrder() {
    int next = 0;
    for (const Component* component : kStoredOrder) {
        if (component->tabOrder) {
            if (*component->tabOrder != next) {
                return false;
            }
            ++next;
        }
    }
    return true;
}
static_assert(tabOrderFollowsStoredOrder());

}  // namespace xolrc::design

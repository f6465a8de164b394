// Exposes the compile-time template as a read-only byte span.
#include "run_template.h"

#include "placeholders.h"
#include "run_template_layout.h"

namespace xolrc {
namespace {

// Whether the template holds, at offset, exactly `width` bytes `letter`: the run is whole,
// the bytes on both sides are not the letter, and the 16-bit length the compiled program
// block gives the string just before it is the width.
constexpr bool holdsPlaceholderRun(std::size_t offset, char letter, std::size_t width) {
    const auto& bytes = layout::kTemplateBytes;
    const auto isLetter = [letter](std::uint8_t byte) {
        return byte == static_cast<std::uint8_t>(letter);
    };
    for (std::size_t i = 0; i < width; ++i) {
        if (!isLetter(bytes[offset + i])) {
            return false;
        }
    }
    const std::size_t statedLength = bytes[offset - 2] | (bytes[offset - 1] << 8);
    return !isLetter(bytes[offset - 1]) && !isLetter(bytes[offset + width]) &&
           statedLength == width;
}

}  // namespace

// The built-in template's placeholders are the runs createRunProgram looks for: a changed
// letter or width here or in placeholders.h fails the build.
static_assert(holdsPlaceholderRun(layout::kProgramPlaceholderOffset, kProgramLetter, kProgramWidth),
              "the program placeholder is not a whole run of its letter and width");
static_assert(holdsPlaceholderRun(layout::kCmdLinePlaceholderOffset, kCmdLineLetter, kCmdLineWidth),
              "the command-line placeholder is not a whole run of its letter and width");

std::span<const std::uint8_t> runTemplate() {
    return layout::kTemplateBytes;
}

}  // namespace xolrc

// The expected run program, built from the layout's offsets and widths.
#include "run_program_bytes.h"

#include "run_template_layout.h"

namespace xolrc::test {
namespace {

void putFilledOut(Bytes& bytes, std::size_t offset, std::size_t width, std::string_view text) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes.at(offset + i) = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
    }
}

}  // namespace

Bytes filledRunProgram(std::span<const std::uint8_t> runTemplate, std::string_view storedProgram,
                       std::string_view storedCmdLine) {
    Bytes bytes(runTemplate.begin(), runTemplate.end());
    putFilledOut(bytes, layout::kProgramPlaceholderOffset, layout::kProgramPlaceholderWidth,
                 storedProgram);
    putFilledOut(bytes, layout::kCmdLinePlaceholderOffset, layout::kCmdLinePlaceholderWidth,
                 storedCmdLine);
    return bytes;
}

}  // namespace xolrc::test

// Exposes the compile-time template as a read-only byte span.
#include "run_template.h"

#include "placeholders.h"
#include "run_template_layout.h"

namespace xolrc {

// The built-in template's placeholders are the runs createRunProgram looks for.
static_assert(layout::kTemplateBytes[layout::kProgramPlaceholderOffset] == kProgramLetter &&
              layout::kTemplateBytes[layout::kCmdLinePlaceholderOffset] == kCmdLineLetter);

std::span<const std::uint8_t> runTemplate() {
    return layout::kTemplateBytes;
}

}  // namespace xolrc

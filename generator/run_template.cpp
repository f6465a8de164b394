// Exposes the compile-time template as a read-only byte span.
#include "run_template.h"

#include "run_template_layout.h"

namespace xolrc {

std::span<const std::uint8_t> runTemplate() {
    return layout::kTemplateBytes;
}

}  // namespace xolrc

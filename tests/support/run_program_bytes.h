// What a run program written from a template must hold, in terms of the template's layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "file_bytes.h"

namespace xolrc::test {

// The template with the two stored texts written over its placeholders, each cut or
// filled out with spaces to the placeholder's width.
Bytes filledRunProgram(std::span<const std::uint8_t> runTemplate, std::string_view storedProgram,
                       std::string_view storedCmdLine);

}  // namespace xolrc::test

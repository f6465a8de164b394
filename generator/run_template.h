// The tool's one built-in run-program template.
#pragma once

#include <cstdint>
#include <span>

namespace xolrc {

// The 3,773 template bytes; they live for the whole run of the program.
std::span<const std::uint8_t> runTemplate();

}  // namespace xolrc

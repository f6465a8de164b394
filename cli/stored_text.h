// The texts a run program stores, as the CLI accepts and shows them: code-page bytes
// without control characters, filled out with spaces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xolrc::cli {

// A code-page byte that stands for a control character (C0, DEL or C1).
bool isControlByte(std::uint8_t byte);

// The stored bytes as UTF-8 for printing on one line: trailing fill spaces removed,
// control characters written as \xHH.
std::string displayStoredText(std::string_view storedBytes);

}  // namespace xolrc::cli

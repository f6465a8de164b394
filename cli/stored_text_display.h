// The texts a run program stores, as xolrc-cli shows them: one line each, the fill
// spaces removed, by the stored-text rule of the core.
#pragma once

#include <string>
#include <string_view>

namespace xolrc::cli {

// The stored bytes as UTF-8 for printing on one line: trailing fill spaces removed,
// bytes that are no storable character (control bytes, bytes the code page leaves
// undefined) written as \xHH.
std::string displayStoredText(std::string_view storedBytes);

}  // namespace xolrc::cli

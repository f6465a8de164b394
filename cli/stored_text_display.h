// The texts a run program stores, as xolrc-cli shows them: one line each, the fill
// spaces removed, by the stored-text rule of the core and the terminal-text rule.
#pragma once

#include <string>
#include <string_view>

namespace xolrc::cli {

// The stored bytes as UTF-8 for printing on one line: trailing fill spaces removed, and
// printed by the rule of terminal_text.h, an escape showing the stored byte (\xHH).
std::string displayStoredText(std::string_view storedBytes);

}  // namespace xolrc::cli

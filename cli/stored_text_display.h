// The texts a run program stores, as xolrc-cli shows them: one line each, the fill
// spaces removed, by the stored-text rule of the core and the terminal-text rule.
#pragma once

#include <string>
#include <string_view>

#include "terminal_charset.h"

namespace xolrc::cli {

// The stored text without the spaces that fill its placeholder out to the end.
std::string_view withoutFill(std::string_view storedBytes);

// The stored bytes as UTF-8 for printing on one line: trailing fill spaces removed, and
// printed by the rule of terminal_text.h, an escape showing the stored byte (\xHH).
// charset: the terminal's, or none for UTF-8.
std::string displayStoredText(std::string_view storedBytes,
                              const TerminalCharset* charset = nullptr);

}  // namespace xolrc::cli

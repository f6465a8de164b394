// Text the CLI prints that comes from outside (file names, arguments): nothing in it may
// reach the terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

namespace xolrc::cli {

// The UTF-8 text with every control character (C0, DEL, C1) and every byte that is not
// part of valid UTF-8 written as \xHH, one escape per byte.
std::string escapedForTerminal(std::string_view text);

}  // namespace xolrc::cli

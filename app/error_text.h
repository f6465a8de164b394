// The text the error box shows for an error message.
#pragma once

#include <string>
#include <string_view>

namespace xolrc {

// The message with a full stop appended when it is not empty and the code of its
// last character is above that of the full stop (46): "...file a.run" gains one,
// while a text ending in ".", " ", ")", "-" or the like is shown unchanged.
std::string errorBoxText(std::string_view message);

}  // namespace xolrc

// The error box's full-stop rule.
#include "error_text.h"

namespace xolrc {

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    // Compared as an unsigned code, so bytes above 127 count as above 46.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

}  // namespace xolrc

// Showing stored run-program texts on a terminal, one line each.
#include "stored_text_display.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "stored_text.h"
#include "utf8.h"

namespace xolrc::cli {

std::string displayStoredText(std::string_view storedBytes) {
    const std::size_t end = storedBytes.find_last_not_of(' ');
    const std::string_view text =
        end == std::string_view::npos ? std::string_view{} : storedBytes.substr(0, end + 1);
    std::string shown;
    for (const char character : text) {
        const auto byte = static_cast<std::uint8_t>(character);
        const std::optional<char32_t> codePoint = storedCharacter(byte);
        if (codePoint) {
            appendUtf8(shown, *codePoint);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            shown += escaped;
        }
    }
    return shown;
}

}  // namespace xolrc::cli

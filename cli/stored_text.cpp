// Showing stored run-program texts on a terminal, one line each.
#include "stored_text.h"

#include <cstdio>

#include "code_page.h"

namespace xolrc::cli {

bool isControlByte(std::uint8_t byte) {
    const char32_t codePoint = codePointFromCp1252(byte);
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

std::string displayStoredText(std::string_view storedBytes) {
    const std::size_t end = storedBytes.find_last_not_of(' ');
    const std::string_view text =
        end == std::string_view::npos ? std::string_view{} : storedBytes.substr(0, end + 1);
    std::string shown;
    for (const char character : text) {
        const auto byte = static_cast<std::uint8_t>(character);
        if (isControlByte(byte)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            shown += escaped;
        } else {
            shown += cp1252ToUtf8(std::string_view(&character, 1));
        }
    }
    return shown;
}

}  // namespace xolrc::cli

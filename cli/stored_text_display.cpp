// Showing stored run-program texts on a terminal, one line each.
#include "stored_text_display.h"

#include <cstdint>
#include <optional>

#include "stored_text.h"
#include "terminal_text.h"

namespace xolrc::cli {

std::string_view withoutFill(std::string_view storedBytes) {
    const std::size_t end = storedBytes.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : storedBytes.substr(0, end + 1);
}

std::string displayStoredText(std::string_view storedBytes, const TerminalCharset* charset) {
    const std::string_view text = withoutFill(storedBytes);
    TerminalText shown(charset);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::optional<char32_t> codePoint =
            storedCharacter(static_cast<std::uint8_t>(text[i]));
        if (codePoint) {
            shown.addCharacter(*codePoint, text.substr(i, 1));
        } else {
            shown.addNonCharacter(text.substr(i, 1));
        }
    }
    return shown.text();
}

}  // namespace xolrc::cli

// libFuzzer target: the conversion between UTF-8 and code page 1252 both ways, and the two
// ways the CLI shows text on a terminal.
//
// Input: the whole input is taken once as UTF-8 text and once as code-page bytes.
// Invariants: text that converts gives one byte per character and converts back to
// itself; any bytes convert to UTF-8 that converts back to them; what is shown holds no
// terminal control, and text without controls is shown as it is.
#include <cstdint>
#include <string>
#include <string_view>

#include "code_page.h"
#include "fuzz_support.h"
#include "stored_text.h"
#include "terminal_text.h"

namespace {

using xolrc::fuzz::check;

std::size_t codePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        count += (static_cast<std::uint8_t>(byte) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return count;
}

bool holdsControls(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F ||
            (byte == 0xC2 && i + 1 < utf8.size() &&
             (static_cast<std::uint8_t>(utf8[i + 1]) & 0xE0u) == 0x80u)) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    bool convertible = true;
    try {
        const std::string bytes = xolrc::utf8ToCp1252(input);
        check(bytes.size() == codePointCount(input), "one byte per character");
        check(xolrc::cp1252ToUtf8(bytes) == input, "text converts back to itself");
    } catch (const xolrc::TextConversionError&) {
        convertible = false;  // invalid UTF-8, or a character 1252 cannot hold
    }

    const std::string asUtf8 = xolrc::cp1252ToUtf8(input);
    check(xolrc::utf8ToCp1252(asUtf8) == input, "bytes convert back to themselves");

    const std::string shownName = xolrc::cli::escapedForTerminal(input);
    check(!xolrc::fuzz::holdsTerminalControls(shownName), "a shown name holds no control");
    if (convertible && !holdsControls(input)) {
        check(shownName == input, "a name without controls is shown as it is");
    }
    const std::string shownText = xolrc::cli::displayStoredText(input);
    check(
        !xolrc::fuzz::holdsTerminalControls(shownText) && shownText.find('\n') == std::string::npos,
        "a stored text is shown on one line without controls");
    return 0;
}

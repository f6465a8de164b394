// libFuzzer target: the stored-text rule's conversion between UTF-8 and the stored code
// page both ways, and the two ways the CLI shows text on a terminal.
//
// Input: the whole input is taken once as UTF-8 text and once as stored bytes.
// Invariants: text that is stored gives one byte per character of its composed form (a base
// letter and its combining marks composed), none of them a control, and reads back as that
// composed form; every stored byte that stands for a character is stored again as itself;
// what is shown holds no terminal control, direction mark, BOM, lone combining mark or bare
// backslash, a shown name reads back as itself, and a storable name without backslashes is
// shown as it is.
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "stored_text.h"
#include "stored_text_display.h"
#include "terminal_text.h"
#include "utf8.h"

namespace {

using xolrc::fuzz::check;

std::size_t codePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        count += (static_cast<std::uint8_t>(byte) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    bool storable = true;
    try {
        const std::string bytes = xolrc::storedTextFromUtf8(input);
        const std::string composed = xolrc::readForStorage(input).composed;
        check(bytes.size() == codePointCount(composed), "one byte per composed character");
        check(bytes.size() <= codePointCount(input), "composing never adds a character");
        std::string readBack;
        for (const char byte : bytes) {
            const std::optional<char32_t> character =
                xolrc::storedCharacter(static_cast<std::uint8_t>(byte));
            check(character.has_value() && !xolrc::isControlCharacter(*character),
                  "a stored byte is a character and no control");
            xolrc::appendUtf8(readBack, *character);
        }
        check(readBack == composed, "stored text reads back as its composed form");
        check(xolrc::canBeStored(input), "canBeStored agrees");
    } catch (const xolrc::TextConversionError&) {
        storable = false;  // invalid UTF-8, a control, or a character without a byte
        check(!xolrc::canBeStored(input), "canBeStored agrees");
    }

    for (const char byte : input) {
        const auto stored = static_cast<std::uint8_t>(byte);
        if (const std::optional<char32_t> character = xolrc::storedCharacter(stored)) {
            std::string utf8;
            xolrc::appendUtf8(utf8, *character);
            check(xolrc::storedTextFromUtf8(utf8) == std::string(1, byte),
                  "a stored byte is stored again as itself");
        }
    }

    const std::string shownName = xolrc::cli::escapedForTerminal(input);
    check(!xolrc::fuzz::holdsTerminalControls(shownName), "a shown name holds no control");
    check(!xolrc::fuzz::holdsMisleadingCharacters(shownName),
          "a shown name holds no raw direction mark, BOM, or lone combining mark");
    check(xolrc::fuzz::unescaped(shownName) == input, "a shown name reads back as itself");
    // A backslash is doubled only before another one or before x and two hex digits.
    const auto startsAnEscape = [&input](std::size_t at) {
        const auto hex = [&input](std::size_t i) {
            return i < input.size() && std::isxdigit(static_cast<unsigned char>(input[i])) != 0;
        };
        return at < input.size() &&
               (input[at] == '\\' || (input[at] == 'x' && hex(at + 1) && hex(at + 2)));
    };
    bool backslashesAsTheyAre = true;
    for (std::size_t at = input.find('\\'); at != std::string::npos;
         at = input.find('\\', at + 1)) {
        backslashesAsTheyAre = backslashesAsTheyAre && !startsAnEscape(at + 1);
    }
    if (storable && backslashesAsTheyAre) {
        check(shownName == input,
              "a storable name whose backslashes start no escape is shown as it is");
    }
    const std::string shownText = xolrc::cli::displayStoredText(input);
    check(
        !xolrc::fuzz::holdsTerminalControls(shownText) && shownText.find('\n') == std::string::npos,
        "a stored text is shown on one line without controls");
    check(!xolrc::fuzz::holdsMisleadingCharacters(shownText),
          "a stored text holds no raw direction mark, BOM, or lone combining mark");
    return 0;
}

// Escaping what could steer a terminal: control characters and broken UTF-8.
#include "terminal_text.h"

#include <cstdint>
#include <cstdio>

#include "stored_text.h"

namespace xolrc::cli {
namespace {

// The length of the valid UTF-8 sequence at the start of text, or 0.
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        return 0;
    }
    // C1 controls, U+0080 to U+009F, are two-byte sequences C2 80 to C2 9F.
    if (isControlCharacter(codePoint)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string escapedForTerminal(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = sequenceLength(text);
        if (length == 1 && isControlCharacter(static_cast<std::uint8_t>(text[0]))) {
            length = 0;
        }
        if (length == 0) {
            // A C1 control is escaped byte by byte like broken UTF-8.
            const std::size_t escapedBytes =
                static_cast<std::uint8_t>(text[0]) == 0xC2 && text.size() >= 2 &&
                        (static_cast<std::uint8_t>(text[1]) & 0xE0u) == 0x80u
                    ? 2
                    : 1;
            for (std::size_t i = 0; i < escapedBytes; ++i) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X",
                              static_cast<unsigned>(static_cast<std::uint8_t>(text[i])));
                shown += escaped;
            }
            text.remove_prefix(escapedBytes);
            continue;
        }
        shown.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace xolrc::cli

// Escaping what could steer a terminal: control characters and broken UTF-8.
#include "terminal_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "stored_text.h"
#include "utf8.h"

namespace xolrc::cli {
namespace {

// The length of the valid UTF-8 sequence at the start of text, or 0 when it is broken
// or a control character (C1 controls, U+0080 to U+009F, are the sequences C2 80 to C2 9F).
std::size_t sequenceLength(std::string_view text) {
    const std::optional<Utf8Sequence> sequence = utf8SequenceAt(text, 0);
    if (!sequence || isControlCharacter(sequence->codePoint)) {
        return 0;
    }
    return sequence->length;
}

}  // namespace

std::string escapedForTerminal(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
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

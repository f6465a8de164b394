// The character set the terminal takes, as far as the terminal-text rule needs it: how it
// writes a character, if it has one for it. Without one (the default) the CLI prints
// UTF-8; with one, every character a text shows is written in it, and a character it has
// none for is escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xolrc::cli {

class TerminalCharset {
public:
    virtual ~TerminalCharset() = default;
    // The bytes that stand for the character, or nullopt when the set has none.
    virtual std::optional<std::string> encoded(char32_t codePoint) const = 0;
    // The text in it, as UTF-8, or nullopt when a byte of it stands for no character.
    virtual std::optional<std::string> decoded(std::string_view text) const = 0;

protected:
    TerminalCharset() = default;
    TerminalCharset(const TerminalCharset&) = default;
    TerminalCharset& operator=(const TerminalCharset&) = default;
};

}  // namespace xolrc::cli

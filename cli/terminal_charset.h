// The character set the terminal takes, as far as the terminal-text rule needs it: how it
// writes a character, if it has one for it exactly. Without one (the default) the CLI prints
// UTF-8; with one, every character a text shows is written in it, and a character it has
// none for is escaped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xolrc::cli {

class TerminalCharset {
public:
    virtual ~TerminalCharset() = default;
    // The bytes that stand for the character, or nullopt when the set has none that reads
    // back as the same character.
    virtual std::optional<std::string> encoded(char32_t codePoint) const = 0;
    // The text in it, as UTF-8, or nullopt when a byte of it stands for no character or a
    // character does not convert back to the same bytes.
    virtual std::optional<std::string> decoded(std::string_view text) const = 0;
    // The text in it (a name as the user typed it) for printing: UTF-8 where a character
    // converts back to exactly its bytes, every other byte carried as a raw byte
    // (appendRawByte), which the terminal-text rule prints as \xHH.
    virtual std::string displayed(std::string_view text) const = 0;
    // Why decoded refuses the text, naming its first character that is no exact one (in
    // the UTF-8 of displayed).
    virtual std::string refusal(std::string_view text) const = 0;

protected:
    TerminalCharset() = default;
    TerminalCharset(const TerminalCharset&) = default;
    TerminalCharset& operator=(const TerminalCharset&) = default;
};

// A byte of a name in the terminal's character set that is no exact character, carried in
// UTF-8 as the lone surrogate U+DC00 + byte (three bytes no valid UTF-8 holds, and none a
// conversion from a character set gives).
inline void appendRawByte(std::string& text, std::uint8_t byte) {
    const char32_t carrier = 0xDC00u + byte;
    text += static_cast<char>(0xE0u | (carrier >> 12));
    text += static_cast<char>(0x80u | ((carrier >> 6) & 0x3Fu));
    text += static_cast<char>(0x80u | (carrier & 0x3Fu));
}

// The raw byte carried at offset, when the three bytes there are one.
inline std::optional<std::uint8_t> rawByteAt(std::string_view text, std::size_t offset) {
    if (offset + 3 > text.size() || static_cast<std::uint8_t>(text[offset]) != 0xEDu) {
        return std::nullopt;
    }
    const auto second = static_cast<std::uint8_t>(text[offset + 1]);
    const auto third = static_cast<std::uint8_t>(text[offset + 2]);
    if (second < 0xB0u || second > 0xB3u || (third & 0xC0u) != 0x80u) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(((second & 0x03u) << 6) | (third & 0x3Fu));
}

}  // namespace xolrc::cli

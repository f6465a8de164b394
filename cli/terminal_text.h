// Text the CLI prints: nothing in it may reach the terminal as a control sequence, turn
// the line around, hide or mark itself, and what is printed reads back as one text only.
//
// The rule, for every printed text: a character is printed as it is, except
//   - a control character (C0, DEL, C1), a bidirectional control (U+061C, U+200E, U+200F,
//     U+202A to U+202E, U+2066 to U+2069), U+FEFF, and a combining mark with nothing to
//     combine with (first in the text, or after an escape or a backslash), printed as \xHH
//     for each of the bytes that stand for it;
//   - a byte that is no character (broken UTF-8, a byte the code page leaves undefined, a
//     byte of a name that is no exact character of the terminal's set), printed as \xHH;
//   - a character the terminal's character set has none for exactly, printed as \xHH for
//     each of its bytes (a UTF-8 terminal has every character);
//   - a backslash, printed as \\ where what is printed next begins with a backslash (a
//     backslash or an escape) or with x and two hex digits (0-9, A-F, a-f), and as it is
//     everywhere else, so that C:\notes.txt prints as C:\notes.txt.
// Read back from the start, \\ is one backslash, \xHH (x and two hex digits) one byte, and
// any other backslash itself: every printed text reads back as the one text printed.
// What is printed is in the terminal's character set (terminal_charset.h), UTF-8 unless
// one is given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "terminal_charset.h"

namespace xolrc::cli {

// Builds one printed text by the rule, character by character; the bytes given with each
// character are the ones an escape shows (UTF-8 for names, the stored byte for stored
// texts).
class TerminalText {
public:
    // charset: the terminal's, or none for UTF-8.
    explicit TerminalText(const TerminalCharset* charset = nullptr) : charset_(charset) {}
    void addCharacter(char32_t codePoint, std::string_view bytes);
    void addNonCharacter(std::string_view bytes);
    // The text printed so far, each backslash written by what follows it.
    std::string text() const;

private:
    void addEscaped(std::string_view bytes);

    const TerminalCharset* charset_;
    std::string text_;
    // Where in text_ a backslash stands that is doubled when what follows calls for it.
    std::vector<std::size_t> backslashes_;
    // Whether the last thing printed was a character a combining mark may sit on.
    bool markMaySitOnLast_ = false;
};

// Whether the rule prints the character as it is wherever it stands (a combining mark
// needs a character before it as well, and a backslash may be doubled).
bool isPrintedAsItIs(char32_t codePoint);

// The UTF-8 text by the rule, one escape per byte for what is escaped. With a charset, a
// raw byte that TerminalCharset::displayed carries is printed as its escape.
std::string escapedForTerminal(std::string_view text, const TerminalCharset* charset = nullptr);

// The text, when longer than maxBytes, as its start, "...", and its end, cut between
// UTF-8 characters; for messages that echo an argument of any length.
std::string shortenedForMessage(std::string_view text, std::size_t maxBytes);

}  // namespace xolrc::cli

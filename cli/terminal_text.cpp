// The one escaping rule for everything the CLI prints.
#include "terminal_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "canonical_composition.h"
#include "stored_text.h"
#include "utf8.h"

namespace xolrc::cli {
namespace {

// Characters that change the direction of what follows, or are invisible markers: a name
// holding U+202E shows reversed.
bool isBidirectionalControlOrBom(char32_t codePoint) {
    return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F ||
           (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0xFEFF;
}

bool isContinuationByte(char byte) {
    return (static_cast<std::uint8_t>(byte) & 0xC0u) == 0x80u;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether a backslash before `next` would read as the start of an escape: before another
// backslash (one printed as it is, or an escape), or before x and two hex digits.
bool wouldStartAnEscape(std::string_view next) {
    return next.starts_with('\\') ||
           (next.size() >= 3 && next[0] == 'x' && isHexDigit(next[1]) && isHexDigit(next[2]));
}

}  // namespace

bool isPrintedAsItIs(char32_t codePoint) {
    return !isControlCharacter(codePoint) && !isBidirectionalControlOrBom(codePoint);
}

void TerminalText::addEscaped(std::string_view bytes) {
    for (const char byte : bytes) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X",
                      static_cast<unsigned>(static_cast<std::uint8_t>(byte)));
        text_ += escaped;
    }
    markMaySitOnLast_ = false;
}

void TerminalText::addCharacter(char32_t codePoint, std::string_view bytes) {
    if (codePoint == U'\\') {
        // Written once what follows is known; a mark after it is escaped, so that it
        // neither hides the backslash nor sits on the second one of a doubled backslash.
        backslashes_.push_back(text_.size());
        text_ += '\\';
        markMaySitOnLast_ = false;
        return;
    }
    const bool mark = isCombiningMark(codePoint);
    if (!isPrintedAsItIs(codePoint) || (mark && !markMaySitOnLast_)) {
        addEscaped(bytes);
        return;
    }
    if (charset_ == nullptr) {
        appendUtf8(text_, codePoint);
    } else if (const std::optional<std::string> encoded = charset_->encoded(codePoint)) {
        text_ += *encoded;
    } else {
        addEscaped(bytes);  // the terminal has no character for it
        return;
    }
    // A mark after a mark sits on the same character.
    markMaySitOnLast_ = true;
}

void TerminalText::addNonCharacter(std::string_view bytes) {
    addEscaped(bytes);
}

std::string TerminalText::text() const {
    std::string result;
    result.reserve(text_.size() + backslashes_.size());
    std::size_t from = 0;
    for (const std::size_t at : backslashes_) {
        result.append(text_, from, at + 1 - from);
        if (wouldStartAnEscape(std::string_view(text_).substr(at + 1))) {
            result += '\\';
        }
        from = at + 1;
    }
    result.append(text_, from);
    return result;
}

std::string escapedForTerminal(std::string_view text, const TerminalCharset* charset) {
    TerminalText shown(charset);
    for (std::size_t offset = 0; offset < text.size();) {
        if (charset != nullptr) {
            if (const std::optional<std::uint8_t> raw = rawByteAt(text, offset)) {
                const char byte = static_cast<char>(*raw);
                shown.addNonCharacter(std::string_view(&byte, 1));
                offset += 3;
                continue;
            }
        }
        const std::optional<Utf8Sequence> sequence = utf8SequenceAt(text, offset);
        if (sequence) {
            shown.addCharacter(sequence->codePoint, text.substr(offset, sequence->length));
            offset += sequence->length;
        } else {
            shown.addNonCharacter(text.substr(offset, 1));
            ++offset;
        }
    }
    return shown.text();
}

std::string shortenedForMessage(std::string_view text, std::size_t maxBytes) {
    constexpr std::string_view kCut = "...";
    if (text.size() <= maxBytes || maxBytes <= kCut.size() + 1) {
        return std::string(text);
    }
    std::size_t headEnd = (maxBytes - kCut.size()) / 2;
    std::size_t tailStart = text.size() - (maxBytes - kCut.size() - headEnd);
    while (headEnd > 0 && isContinuationByte(text[headEnd])) {
        --headEnd;
    }
    while (tailStart < text.size() && isContinuationByte(text[tailStart])) {
        ++tailStart;
    }
    return std::string(text.substr(0, headEnd)) + std::string(kCut) +
           std::string(text.substr(tailStart));
}

}  // namespace xolrc::cli

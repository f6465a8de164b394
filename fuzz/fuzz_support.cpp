// Input reading, fault plans and invariant failures for the fuzz targets.
#include "fuzz_support.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "canonical_composition.h"
#include "utf8.h"

namespace xolrc::fuzz {

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

std::uint8_t InputReader::byte() {
    if (rest_.empty()) {
        return 0;
    }
    const std::uint8_t value = rest_.front();
    rest_ = rest_.subspan(1);
    return value;
}

std::uint16_t InputReader::word() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
}

std::string InputReader::text(std::size_t length) {
    length = std::min(length, rest_.size());
    std::string value(rest_.begin(), rest_.begin() + static_cast<std::ptrdiff_t>(length));
    rest_ = rest_.subspan(length);
    return value;
}

void injectFault(std::uint8_t plan, test::FaultInjectingFileSystem& fileSystem) {
    const std::size_t call = plan & 0x1Fu;
    if (call == 0) {
        return;
    }
    fileSystem.failCall(call,
                        (plan & 0x20u) != 0 ? test::FaultMode::fromThenOn : test::FaultMode::once,
                        (plan & 0x40u) != 0 ? test::FaultKind::shorten : test::FaultKind::fail);
}

bool holdsTerminalControls(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
            return true;
        }
        if (byte == 0xC2 && i + 1 < text.size() &&
            (static_cast<std::uint8_t>(text[i + 1]) & 0xE0u) == 0x80u) {
            return true;
        }
    }
    return false;
}

namespace {

// Whether \xHH, x and two hex digits, starts at offset.
bool isEscapeAt(std::string_view text, std::size_t offset) {
    const auto hex = [&](std::size_t at) {
        return at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])) != 0;
    };
    return text[offset] == '\\' && offset + 1 < text.size() && text[offset + 1] == 'x' &&
           hex(offset + 2) && hex(offset + 3);
}

}  // namespace

bool holdsMisleadingCharacters(std::string_view text) {
    bool markMaySitHere = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\\') {
            i += i + 1 < text.size() && text[i + 1] == '\\' ? 2 : isEscapeAt(text, i) ? 4 : 1;
            markMaySitHere = false;
            continue;
        }
        const std::optional<Utf8Sequence> sequence = utf8SequenceAt(text, i);
        if (!sequence) {
            ++i;  // broken UTF-8 is for holdsTerminalControls' neighbours to judge
            markMaySitHere = false;
            continue;
        }
        const char32_t c = sequence->codePoint;
        if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
            (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF) {
            return true;
        }
        if (isCombiningMark(c) && !markMaySitHere) {
            return true;
        }
        markMaySitHere = c != '\n';
        i += sequence->length;
    }
    return false;
}

std::string unescaped(std::string_view printed) {
    std::string text;
    for (std::size_t i = 0; i < printed.size();) {
        if (printed[i] == '\\' && i + 1 < printed.size() && printed[i + 1] == '\\') {
            text += '\\';
            i += 2;
        } else if (isEscapeAt(printed, i)) {
            text +=
                static_cast<char>(std::stoi(std::string(printed.substr(i + 2, 2)), nullptr, 16));
            i += 4;
        } else {
            text += printed[i];
            ++i;
        }
    }
    return text;
}

}  // namespace xolrc::fuzz

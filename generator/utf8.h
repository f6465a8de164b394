// UTF-8, the tool's own encoding for texts on their way in and out: one code point at
// a time, strictly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xolrc {

// Decodes the code point at `offset` and moves `offset` past it; throws
// TextConversionError for bytes that are not valid UTF-8 (overlong forms, surrogates,
// values past U+10FFFF, a cut sequence), naming the byte and its offset.
char32_t decodeUtf8(std::string_view text, std::size_t& offset);

// The same check without throwing: the code point at `offset` and its length in bytes,
// or nullopt when the bytes there are not valid UTF-8.
struct Utf8Sequence {
    char32_t codePoint;
    std::size_t length;
};
std::optional<Utf8Sequence> utf8SequenceAt(std::string_view text, std::size_t offset);

void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace xolrc

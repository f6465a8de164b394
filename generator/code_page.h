// Conversion between UTF-8 and Windows code page 1252, the single-byte code page in
// which run programs hold their texts.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace xolrc {

// Raised for text the code page cannot hold, or that is not valid UTF-8; what()
// names the offending character or byte.
class TextConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The code-page byte for a Unicode code point, or nullopt when 1252 has none.
std::optional<std::uint8_t> cp1252FromCodePoint(char32_t codePoint);
// The Unicode code point a code-page byte stands for.
char32_t codePointFromCp1252(std::uint8_t byte);

// Appends the code point's UTF-8 form.
void appendUtf8(std::string& out, char32_t codePoint);

// One byte per character; throws TextConversionError for invalid UTF-8 or a
// character without a byte in the code page.
std::string utf8ToCp1252(std::string_view utf8);
std::string cp1252ToUtf8(std::string_view bytes);

}  // namespace xolrc

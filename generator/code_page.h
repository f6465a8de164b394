// Windows code page 1252, the code page run programs hold their texts in outside
// Windows (stored_code_page.h), and the error for a text that cannot be stored.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace xolrc {

// Raised for a text a run program cannot store (stored_text.h), or that is not valid
// UTF-8; what() names the offending character or byte.
class TextConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The code-page byte for a Unicode code point, or nullopt when 1252 has none.
std::optional<std::uint8_t> cp1252FromCodePoint(char32_t codePoint);
// The Unicode code point a code-page byte stands for.
char32_t codePointFromCp1252(std::uint8_t byte);

}  // namespace xolrc

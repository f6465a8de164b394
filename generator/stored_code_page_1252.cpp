// The stored code page outside Windows: always 1252, from the built-in table.
#include "code_page.h"
#include "stored_code_page.h"

namespace xolrc {

unsigned storedCodePageNumber() {
    return 1252;
}

std::optional<std::uint8_t> storedCodePageByte(char32_t codePoint) {
    return cp1252FromCodePoint(codePoint);
}

std::optional<char32_t> storedCodePageCharacter(std::uint8_t byte) {
    return codePointFromCp1252(byte);
}

}  // namespace xolrc

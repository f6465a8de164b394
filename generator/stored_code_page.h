// The single-byte code page in which run programs hold their texts, as the build
// chooses it with the file layer: on Windows the system's ANSI code page, which the
// VEQ run-time reads them in; elsewhere code page 1252, so that the Linux build writes
// the bytes Windows writes on a Western system.
#pragma once

#include <cstdint>
#include <optional>

namespace xolrc {

// The code page's number, for messages: 1252, or the ANSI code page on Windows.
unsigned storedCodePageNumber();

// The one byte that stands for the character, or nullopt when the code page has none,
// only a look-alike, or needs more than one byte for it.
std::optional<std::uint8_t> storedCodePageByte(char32_t codePoint);

// The character the byte stands for, or nullopt when it is no character on its own
// (a lead byte of a double-byte code page, a byte the code page leaves undefined).
std::optional<char32_t> storedCodePageCharacter(std::uint8_t byte);

}  // namespace xolrc

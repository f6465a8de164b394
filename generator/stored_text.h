// The rule for the texts a run program stores, which every front-end (the Qt window,
// the Win32 window, xolrc-cli) checks and converts its texts by: one byte a character
// in the stored code page (stored_code_page.h), and no control characters, which a
// field would show as a space while the file got the control byte. A text that breaks
// the rule is refused, never stored with a substitute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "code_page.h"

namespace xolrc {

// C0 controls, DEL and the C1 controls.
bool isControlCharacter(char32_t codePoint);

// A character a run program can store: a byte of its own, and no control character.
bool isStorableCharacter(char32_t codePoint);

// How messages name a character by its code: "U+" and at least four upper-case hexadecimal
// digits.
std::string characterCode(char32_t codePoint);

// The text's stored bytes; throws TextConversionError naming the first character that
// cannot be stored, or the first byte that is not valid UTF-8.
std::string storedTextFromUtf8(std::string_view utf8);

// Whether storedTextFromUtf8 would take the text.
bool canBeStored(std::string_view utf8);

// The character a stored byte stands for, when it is a storable one; nullopt for a
// control byte or a byte that is no character of the code page.
std::optional<char32_t> storedCharacter(std::uint8_t byte);

}  // namespace xolrc

// The rule for the texts a run program stores, which every front-end (the Qt window,
// the Win32 window, xolrc-cli) checks and converts its texts by: one byte a character
// in the stored code page (stored_code_page.h), and no control characters, which a
// field would show as a space while the file got the control byte. A base letter followed
// by combining marks counts as one character: stored as the precomposed letter where the code
// page holds it (canonical composition, canonical_composition.h). A text that breaks the rule
// is refused, never stored with a substitute.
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

// A text read by the rule: what it holds as stored, in UTF-8, or the first character it
// refuses. A character here is a code point with the combining marks that follow it.
struct StoredTextReading {
    std::string composed;                // UTF-8, each base and its marks composed where stored so
    std::optional<std::string> refused;  // UTF-8, the whole character sequence refused
    std::string reason;                  // why it is refused, lower case; empty when taken
};

// Throws TextConversionError only for bytes that are not valid UTF-8.
StoredTextReading readForStorage(std::string_view utf8);

// The text's stored bytes; throws TextConversionError naming the first character that
// cannot be stored, or the first byte that is not valid UTF-8.
std::string storedTextFromUtf8(std::string_view utf8);

// Whether storedTextFromUtf8 would take the text.
bool canBeStored(std::string_view utf8);

// The character a stored byte stands for, when it is a storable one; nullopt for a
// control byte or a byte that is no character of the code page.
std::optional<char32_t> storedCharacter(std::uint8_t byte);

}  // namespace xolrc

// The stored code page on Windows: the system's ANSI code page, through
// WideCharToMultiByte and MultiByteToWideChar. A character counts only when it has a
// byte of its own that converts back to it: no default character, no best fit.
#include <windows.h>

#include "stored_code_page.h"

namespace xolrc {
namespace {

// The character as UTF-16; returns the number of units (1 or 2).
int toUtf16(char32_t codePoint, wchar_t (&units)[2]) {
    if (codePoint < 0x10000) {
        units[0] = static_cast<wchar_t>(codePoint);
        return 1;
    }
    const char32_t offset = codePoint - 0x10000;
    units[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
    return 2;
}

}  // namespace

unsigned storedCodePageNumber() {
    return ::GetACP();
}

std::optional<std::uint8_t> storedCodePageByte(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    wchar_t units[2] = {};
    const int unitCount = toUtf16(codePoint, units);
    // UTF-8 as the ANSI code page takes neither the flag nor the default-character
    // report; there the round trip below still leaves only ASCII.
    const bool utf8 = ::GetACP() == CP_UTF8;
    char bytes[8] = {};
    BOOL usedDefault = FALSE;
    const int count =
        ::WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, units, unitCount, bytes,
                              sizeof bytes, nullptr, utf8 ? nullptr : &usedDefault);
    if (count != 1 || usedDefault) {
        return std::nullopt;
    }
    const auto byte = static_cast<std::uint8_t>(bytes[0]);
    if (storedCodePageCharacter(byte) != codePoint) {
        return std::nullopt;
    }
    return byte;
}

std::optional<char32_t> storedCodePageCharacter(std::uint8_t byte) {
    const char text = static_cast<char>(byte);
    wchar_t units[2] = {};
    const int count = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &text, 1, units, 2);
    if (count != 1 || (units[0] >= 0xD800 && units[0] <= 0xDFFF)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(units[0]);
}

}  // namespace xolrc

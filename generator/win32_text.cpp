// UTF-8 <-> UTF-16 through MultiByteToWideChar and WideCharToMultiByte. Lone surrogates are
// found here rather than with WC_ERR_INVALID_CHARS, which Windows XP does not know.
#include "win32_text.h"

#include <windows.h>

#include <limits>

namespace xolrc::win32 {
namespace {

constexpr wchar_t kReplacementCharacter = 0xFFFD;

bool isHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The text with every surrogate that is not half of a pair replaced; whether there was one.
bool replaceLoneSurrogates(std::wstring& text) {
    bool replaced = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            text[i] = kReplacementCharacter;
            replaced = true;
        }
    }
    return replaced;
}

std::optional<std::wstring> convertFromUtf8(std::string_view utf8, DWORD flags) {
    if (utf8.empty()) {
        return std::wstring();
    }
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    const int length = static_cast<int>(utf8.size());
    const int wideLength = ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), length, wide.data(), wideLength) !=
        wideLength) {
        return std::nullopt;
    }
    return wide;
}

// UTF-16 without lone surrogates to UTF-8.
std::optional<std::string> convertToUtf8(std::wstring_view wide) {
    if (wide.empty()) {
        return std::string();
    }
    if (wide.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4)) {
        return std::nullopt;
    }
    const int length = static_cast<int>(wide.size());
    const int utf8Length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (utf8Length <= 0) {
        return std::nullopt;
    }
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    if (::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8Length, nullptr,
                              nullptr) != utf8Length) {
        return std::nullopt;
    }
    return utf8;
}

}  // namespace

std::optional<std::wstring> wideFromUtf8(std::string_view utf8) {
    return convertFromUtf8(utf8, MB_ERR_INVALID_CHARS);
}

std::wstring wideFromUtf8Lenient(std::string_view utf8) {
    return convertFromUtf8(utf8, 0).value_or(std::wstring());
}

std::optional<std::string> utf8FromWide(std::wstring_view wide) {
    std::wstring checked(wide);
    if (replaceLoneSurrogates(checked)) {
        return std::nullopt;
    }
    return convertToUtf8(checked);
}

std::string utf8FromWideLenient(std::wstring_view wide) {
    std::wstring checked(wide);
    replaceLoneSurrogates(checked);
    return convertToUtf8(checked).value_or(std::string());
}

}  // namespace xolrc::win32

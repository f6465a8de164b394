// UTF-8, the tool's own text for paths and messages, to and from UTF-16, the text of the W
// functions: the one conversion every Win32 part of the tool (file layer, window, console,
// tests) goes through.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xolrc::win32 {

// Exact: nullopt for bytes that are not valid UTF-8, which would otherwise name another file.
std::optional<std::wstring> wideFromUtf8(std::string_view utf8);
// For display: bytes that are not valid UTF-8 become U+FFFD.
std::wstring wideFromUtf8Lenient(std::string_view utf8);

// Exact: nullopt for UTF-16 that is not valid (a lone surrogate).
std::optional<std::string> utf8FromWide(std::wstring_view wide);
// For display: a lone surrogate becomes U+FFFD.
std::string utf8FromWideLenient(std::wstring_view wide);

}  // namespace xolrc::win32

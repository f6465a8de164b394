// UTF-8, the core's text for paths and messages, to and from UTF-16, the text of the W
// functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xolrc::win32 {

// For display: bytes that are not valid UTF-8 become U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8);
// Exact: nullopt for UTF-16 that is not valid (a lone surrogate), which would otherwise
// name another file.
std::optional<std::string> utf8FromWide(std::wstring_view wide);

}  // namespace xolrc::win32

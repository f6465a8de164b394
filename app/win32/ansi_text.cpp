// The ANSI code page through WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS).
#include "ansi_text.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace xolrc::win32 {
namespace {

bool isAscii(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
}

}  // namespace

bool ansiCodePageHolds(std::wstring_view text) {
    if (text.empty()) {
        return true;
    }
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2)) {
        return false;
    }
    const int length = static_cast<int>(text.size());
    std::string bytes(text.size() * 2, '\0');
    BOOL usedDefault = FALSE;
    const int count =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, &usedDefault);
    if (count == 0) {
        // A code page that takes no such flags (UTF-8 as the ANSI code page): there only
        // ASCII is one byte a character.
        return isAscii(text);
    }
    return !usedDefault && count == length;
}

std::string ansiFromWide(std::wstring_view text) {
    if (text.empty() ||
        text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4)) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    int count =
        ::WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (count == 0) {
        flags = 0;
        count =
            ::WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    }
    if (count <= 0) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(count), '\0');
    ::WideCharToMultiByte(CP_ACP, flags, text.data(), length, bytes.data(), count, nullptr,
                          nullptr);
    return bytes;
}

}  // namespace xolrc::win32

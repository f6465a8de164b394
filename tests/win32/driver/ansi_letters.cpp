// The ANSI code page through WideCharToMultiByte, with no best-fit substitutes.
#include "ansi_letters.h"

#include <windows.h>

namespace xolrc::driver {

bool ansiHolds(wchar_t character) {
    BOOL usedDefault = FALSE;
    char bytes[4] = {};
    const int count = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &character, 1, bytes,
                                            sizeof bytes, nullptr, &usedDefault);
    return count == 1 && !usedDefault;
}

wchar_t heldLetter() {
    for (const wchar_t c : std::wstring(L"\u00e9\u0436\u03b1\u00fc")) {
        if (ansiHolds(c)) {
            return c;
        }
    }
    return L'e';
}

wchar_t refusedLetter() {
    for (const wchar_t c : std::wstring(L"\u0416\u4e2d\u2603")) {
        if (!ansiHolds(c)) {
            return c;
        }
    }
    return 0;
}

std::string ansi(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          length, nullptr, nullptr);
    return bytes;
}

}  // namespace xolrc::driver

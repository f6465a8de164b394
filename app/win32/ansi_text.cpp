// The Win32 fields' texts through UTF-8 into the core's stored-text rule.
#include "ansi_text.h"

#include <optional>

#include "code_page.h"
#include "stored_text.h"
#include "win32_text.h"

namespace xolrc::win32 {

bool isStorableText(std::wstring_view text) {
    const std::optional<std::string> utf8 = utf8FromWide(text);
    return utf8 && canBeStored(*utf8);
}

std::string storedTextFromWide(std::wstring_view text) {
    const std::optional<std::string> utf8 = utf8FromWide(text);
    if (!utf8) {
        throw TextConversionError("the text holds a broken UTF-16 surrogate");
    }
    return storedTextFromUtf8(*utf8);
}

}  // namespace xolrc::win32

// The fields' code-page validator.
#include "code_page_validator.h"

#include "stored_text.h"

namespace xolrc {

std::optional<char32_t> firstRefusedCharacter(QStringView text) {
    // toUcs4 turns a lone surrogate into U+FFFD.
    for (const char32_t codePoint : text.toUcs4()) {
        if (!isStorableCharacter(codePoint)) {
            return codePoint;
        }
    }
    return std::nullopt;
}

QValidator::State CodePageValidator::validate(QString& input, int& /*position*/) const {
    if (const std::optional<char32_t> refused = firstRefusedCharacter(input)) {
        refused_ = refused;
        return Invalid;
    }
    return Acceptable;
}

std::optional<char32_t> CodePageValidator::takeRefused() const {
    return std::exchange(refused_, std::nullopt);
}

}  // namespace xolrc

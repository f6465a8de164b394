// The fields' code-page validator.
#include "code_page_validator.h"

#include <QStringView>

#include "stored_text.h"

namespace xolrc {

QValidator::State CodePageValidator::validate(QString& input, int& /*position*/) const {
    // toUcs4 turns a lone surrogate into U+FFFD, which no single-byte code page holds.
    for (const char32_t codePoint : QStringView(input).toUcs4()) {
        if (!isStorableCharacter(codePoint)) {
            return Invalid;
        }
    }
    return Acceptable;
}

}  // namespace xolrc

// The fields' code-page validator.
#include "code_page_validator.h"

#include <QStringView>

#include "code_page.h"

namespace xolrc {

bool isFieldCharacter(char32_t codePoint) {
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    return !control && cp1252FromCodePoint(codePoint).has_value();
}

QValidator::State CodePageValidator::validate(QString& input, int& /*position*/) const {
    // toUcs4 turns a lone surrogate into U+FFFD, which the code page lacks.
    for (const char32_t codePoint : QStringView(input).toUcs4()) {
        if (!isFieldCharacter(codePoint)) {
            return Invalid;
        }
    }
    return Acceptable;
}

}  // namespace xolrc

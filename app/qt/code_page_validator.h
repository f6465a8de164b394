// Accepts only texts whose every character code page 1252 can hold and that a
// single-line field can show as it will be written.
#pragma once

#include <QValidator>

namespace xolrc {

// True for a character the fields take: one with a byte in code page 1252 that is
// not a control character (C0, DEL or C1). A field would show a control character
// as a space while the run program got the control byte.
bool isFieldCharacter(char32_t codePoint);

// A field's validator. Any edit whose result holds a refused character is undone
// whole: a paste that mixes good and refused characters inserts nothing, so what
// the field shows is exactly what is written.
class CodePageValidator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

}  // namespace xolrc

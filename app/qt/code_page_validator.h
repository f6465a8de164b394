// Accepts only texts whose every character code page 1252 can hold and that a
// single-line field can show as it will be written.
#pragma once

#include <QStringView>
#include <QValidator>
#include <optional>

namespace xolrc {

// True for a character the fields take: one with a byte in code page 1252 that is
// not a control character (C0, DEL or C1). A field would show a control character
// as a space while the run program got the control byte. The one place the fields'
// rule is asked.
bool isFieldCharacter(char32_t codePoint);

// The first character of text the fields refuse, or nullopt when they take it all.
// A lone surrogate counts as U+FFFD, which the code page lacks.
std::optional<char32_t> firstRefusedCharacter(QStringView text);

// A field's validator. Any edit whose result holds a refused character is undone
// whole: a paste that mixes good and refused characters inserts nothing, so what
// the field shows is exactly what is written. The validator keeps the character it
// refused last, for the field to say why.
class CodePageValidator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;

    // The character refused since the last call, if any; forgets it.
    std::optional<char32_t> takeRefused() const;

private:
    mutable std::optional<char32_t> refused_;
};

}  // namespace xolrc

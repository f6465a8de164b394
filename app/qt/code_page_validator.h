// Accepts only texts a run program can store (the core's stored-text rule), so that
// a field shows exactly what will be written.
#pragma once

#include <QStringView>
#include <QValidator>
#include <optional>

namespace xolrc {

// The first character of text the fields refuse by the core's stored-text rule, or
// nullopt when they take it all. A lone surrogate counts as U+FFFD, which no
// single-byte code page holds.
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

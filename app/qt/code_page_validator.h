// Accepts only texts a run program can store (the core's stored-text rule), so that
// a field shows exactly what will be written.
#pragma once

#include <QValidator>

namespace xolrc {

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

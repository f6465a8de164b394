// A single-line field for a run program's text: a length limit, code page 1252
// only, and the whole text selected when it is entered from the keyboard.
#pragma once

#include <QLineEdit>

namespace xolrc {

class CodePageField final : public QLineEdit {
    Q_OBJECT

public:
    CodePageField(int maxLength, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace xolrc

// The run program's text fields.
#include "code_page_field.h"

#include <QFocusEvent>

#include "code_page_validator.h"

namespace xolrc {

CodePageField::CodePageField(int maxLength, QWidget* parent) : QLineEdit(parent) {
    // The limit and the validator both hold for typing, pasting and dropping.
    setMaxLength(maxLength);
    setValidator(new CodePageValidator(this));
}

void CodePageField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            // Entered from the keyboard. QLineEdit alone keeps an existing partial
            // selection here; the whole text is what is wanted.
            selectAll();
            break;
        default:
            // A mouse click places the caret itself; coming back to the window or
            // from a popup leaves the field as it was.
            break;
    }
}

}  // namespace xolrc

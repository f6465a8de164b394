// The run program's text fields.
#include "code_page_field.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <memory>

#include "code_page_validator.h"
#include "refusal_hint.h"

namespace xolrc {

CodePageField::CodePageField(int maxLength, QWidget* parent)
    : QLineEdit(parent), validator_(new CodePageValidator(this)) {
    // The limit and the validator both hold for typing, pasting and dropping. Only
    // the validator's refusals are told: the limits stay silent.
    setMaxLength(maxLength);
    setValidator(validator_);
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

void CodePageField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        if (!mayPaste(QGuiApplication::clipboard()->text())) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    validator_->takeRefused();
    QLineEdit::keyPressEvent(event);
    reportRefusal(RefusedEntry::typed);
}

void CodePageField::inputMethodEvent(QInputMethodEvent* event) {
    validator_->takeRefused();
    QLineEdit::inputMethodEvent(event);
    reportRefusal(RefusedEntry::typed);
}

void CodePageField::mouseReleaseEvent(QMouseEvent* event) {
    // X11's middle button pastes the selection.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() &&
        !mayPaste(clipboard->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CodePageField::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasText() && !mayPaste(event->mimeData()->text())) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void CodePageField::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's paste goes through the same check as Ctrl+V. Qt names its actions
    // from 6.5 on; before, the paste is the one that shows the paste shortcut.
    const QString pasteShortcut =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    std::optional<char32_t> refusedPaste;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QStringLiteral("edit-paste") ||
            action->text().endsWith(pasteShortcut)) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this, [this, &refusedPaste] {
                refusedPaste = firstRefusedCharacter(QGuiApplication::clipboard()->text());
                if (!refusedPaste) {
                    paste();
                }
            });
        }
    }
    validator_->takeRefused();
    menu->exec(event->globalPos());
    // Should the paste not have been found, the validator still refused it whole.
    if (!refusedPaste) {
        refusedPaste = validator_->takeRefused();
    }
    if (refusedPaste) {
        // Shown once the events of the menu's closing are through, which would hide it.
        QTimer::singleShot(
            0, this, [this, refused = *refusedPaste] { showHint(refused, RefusedEntry::pasted); });
    }
}

bool CodePageField::mayPaste(const QString& text) {
    if (const std::optional<char32_t> refused = firstRefusedCharacter(text)) {
        showHint(*refused, RefusedEntry::pasted);
        return false;
    }
    return true;
}

void CodePageField::reportRefusal(RefusedEntry entry) {
    if (const std::optional<char32_t> refused = validator_->takeRefused()) {
        showHint(*refused, entry);
    }
}

void CodePageField::showHint(char32_t refused, RefusedEntry entry) {
    // Just below the field's left end, where the eye is; the next key hides it.
    const RefusalHint hint = refusalHint(refused, entry == RefusedEntry::pasted);
    QToolTip::showText(mapToGlobal(QPoint(0, height())), QString::fromStdString(hint.text), this);
}

}  // namespace xolrc

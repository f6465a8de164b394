// The run program's text fields.
#include "code_page_field.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <memory>

#include "code_page_field_accessible.h"
#include "qt_text.h"
#include "refusal_hint.h"
#include "refusal_tip.h"

namespace xolrc {
namespace {

// The start of the character (a code point, a surrogate pair counted whole) before position.
int precedingCharacterStart(const QString& text, int position) {
    if (position <= 0) {
        return 0;
    }
    if (position >= 2 && text.at(position - 1).isLowSurrogate() &&
        text.at(position - 2).isHighSurrogate()) {
        return position - 2;
    }
    return position - 1;
}

// Whether QLineEdit would insert the key's text: the keys it takes as text, by the same
// test (a printable, format or private-use character, or a surrogate pair; no Ctrl chord).
bool insertsText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.at(0);
    if (first.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return false;
    }
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

}  // namespace

CodePageField::CodePageField(int maxLength, QWidget* parent)
    : QLineEdit(parent), tip_(new RefusalTip(this, {})) {
    // The limit holds for every way in; it stays silent. Only the input rule's refusals are
    // told.
    setMaxLength(maxLength);
    installCodePageFieldAccessibility();
    renewAccessibleInterface(this);
}

CodePageField::~CodePageField() = default;

void CodePageField::keepTipClearOf(std::vector<QPointer<QWidget>> controls) {
    delete tip_;
    tip_ = new RefusalTip(this, std::move(controls));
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

FieldInput CodePageField::inputAt(int start, const QString& incoming, TextEntry entry) const {
    const QString current = text();
    const int precedingStart = precedingCharacterStart(current, start);
    const QString preceding = current.mid(precedingStart, start - precedingStart);
    return fieldInput(preceding.toStdString(), incoming.toStdString(), entry);
}

FieldInput CodePageField::inputAtCaret(const QString& incoming, TextEntry entry) const {
    return inputAt(hasSelectedText() ? selectionStart() : cursorPosition(), incoming, entry);
}

void CodePageField::apply(int start, int end, const FieldInput& input) {
    if (input.replacesPreceding) {
        start = precedingCharacterStart(text(), start);
    }
    // As one edit: QLineEdit's own insert over the selection keeps the undo history a step
    // at a time and tells assistive technology exactly what went in.
    setSelection(start, end - start);
    insert(qtText(input.insert));
}

bool CodePageField::enterText(int start, int end, const QString& incoming, TextEntry entry) {
    const FieldInput input = inputAt(start, incoming, entry);
    if (input.isRefused()) {
        showRefusal(input, entry);
        return false;
    }
    tip_->hideHint();
    apply(start, end, input);
    return true;
}

void CodePageField::pasteText(const QString& incoming) {
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    enterText(start, hasSelectedText() ? selectionEnd() : start, incoming, TextEntry::pasted);
}

void CodePageField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (!insertsText(*event)) {
        // Any other key the field takes puts the tip away; a modifier alone does not.
        switch (event->key()) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Meta:
                break;
            default:
                tip_->hideHint();
                break;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    const FieldInput input = inputAtCaret(event->text(), TextEntry::typed);
    if (input.isRefused()) {
        showRefusal(input, TextEntry::typed);
        event->accept();
        return;
    }
    tip_->hideHint();
    if (input.replacesPreceding || qtText(input.insert) != event->text()) {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        apply(start, hasSelectedText() ? selectionEnd() : start, input);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CodePageField::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The commit replaces the selection, or the range the event names.
    const FieldInput input = inputAtCaret(event->commitString(), TextEntry::typed);
    QInputMethodEvent checked(event->preeditString(), event->attributes());
    if (input.isRefused()) {
        showRefusal(input, TextEntry::typed);
    } else {
        tip_->hideHint();
        const int replaceStart =
            input.replacesPreceding
                ? precedingCharacterStart(text(), cursorPosition()) - cursorPosition()
                : event->replacementStart();
        const int replaceLength =
            input.replacesPreceding ? -replaceStart : event->replacementLength();
        checked.setCommitString(qtText(input.insert), replaceStart, replaceLength);
    }
    QLineEdit::inputMethodEvent(&checked);
    event->accept();
}

void CodePageField::mouseReleaseEvent(QMouseEvent* event) {
    // X11's middle button pastes the selection.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CodePageField::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const int at = cursorPositionAt(event->position().toPoint());
    const FieldInput input = inputAt(at, event->mimeData()->text(), TextEntry::pasted);
    if (input.isRefused()) {
        showRefusal(input, TextEntry::pasted);
        event->ignore();
        return;
    }
    tip_->hideHint();
    if (input.replacesPreceding || qtText(input.insert) != event->mimeData()->text()) {
        // What goes in is the rule's text; QLineEdit still does the drop itself, a move out of
        // its own selection included.
        QMimeData checkedData;
        checkedData.setText(qtText(input.insert));
        if (input.replacesPreceding) {
            setSelection(precedingCharacterStart(text(), at),
                         at - precedingCharacterStart(text(), at));
            del();
        }
        QDropEvent checked(event->position(), event->possibleActions(), &checkedData,
                           event->buttons(), event->modifiers(), event->type());
        checked.setDropAction(event->dropAction());
        QLineEdit::dropEvent(&checked);
        event->setDropAction(checked.dropAction());
        event->setAccepted(checked.isAccepted());
        return;
    }
    QLineEdit::dropEvent(event);
}

void CodePageField::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's paste goes through the same rule as Ctrl+V. Qt names its actions from 6.5
    // on; before, the paste is the one that shows the paste shortcut.
    const QString pasteShortcut =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QStringLiteral("edit-paste") ||
            action->text().endsWith(pasteShortcut)) {
            action->disconnect(this);
            // Carried out once the menu has closed, so that the tip it may show stays.
            connect(action, &QAction::triggered, this, [this] {
                QTimer::singleShot(0, this,
                                   [this] { pasteText(QGuiApplication::clipboard()->text()); });
            });
        }
    }
    menu->exec(event->globalPos());
}

void CodePageField::showRefusal(const FieldInput& input, TextEntry entry) {
    if (const std::optional<RefusalHint> hint = refusalHintFor(input, entry)) {
        tip_->showHint(*hint);
    }
}

}  // namespace xolrc

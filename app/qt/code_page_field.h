// A single-line field for a run program's text: a length limit, only text the stored-text
// rule takes, the whole text selected when it is entered from the keyboard, and a tip beside
// the field naming what it refuses. Every way text comes in (typing, input methods, pasting
// by key, menu or middle button, dropping, the accessibility interface) meets the shared
// input rule (field_input.h) before the field changes; refused text never goes in, so
// assistive technology is told of no insertion, and Undo undoes the last accepted edit.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <vector>

#include "field_input.h"

namespace xolrc {

class RefusalTip;

class CodePageField final : public QLineEdit {
    Q_OBJECT

public:
    CodePageField(int maxLength, QWidget* parent);
    ~CodePageField() override;

    // The controls the refusal tip must never cover (the other field, the button).
    void keepTipClearOf(std::vector<QPointer<QWidget>> controls);

    // Puts text in by the input rule as one edit, in place of [start, end): the way the
    // accessibility interface and the pastes go. False, with the tip shown, when refused.
    bool enterText(int start, int end, const QString& text, TextEntry entry);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The rule's answer for text entered at the caret (in place of the selection).
    FieldInput inputAtCaret(const QString& text, TextEntry entry) const;
    FieldInput inputAt(int start, const QString& text, TextEntry entry) const;
    // Carries out an accepted input in place of [start, end), as one undoable edit.
    void apply(int start, int end, const FieldInput& input);
    void pasteText(const QString& text);
    void showRefusal(const FieldInput& input, TextEntry entry);

    RefusalTip* tip_;
};

}  // namespace xolrc

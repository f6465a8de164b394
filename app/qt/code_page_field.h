// A single-line field for a run program's text: a length limit, code page 1252
// only, the whole text selected when it is entered from the keyboard, and a tooltip
// at the field naming a character it refuses, typed or pasted.
#pragma once

#include <QLineEdit>

namespace xolrc {

class CodePageValidator;

// How a refused character came.
enum class RefusedEntry { typed, pasted };

class CodePageField final : public QLineEdit {
    Q_OBJECT

public:
    CodePageField(int maxLength, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // False, with the hint shown, when text holds a refused character: a paste
    // inserts all of its text or nothing.
    bool mayPaste(const QString& text);
    // Shows the hint when the validator refused a character of the last edit.
    void reportRefusal(RefusedEntry entry);
    void showHint(char32_t refused, RefusedEntry entry);

    CodePageValidator* validator_;
};

}  // namespace xolrc

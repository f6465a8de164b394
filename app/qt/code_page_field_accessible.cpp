// The fields' accessible interface: a text and an editable text on QLineEdit's public API.
#include "code_page_field_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

#include "code_page_field.h"

namespace xolrc {
namespace {

class CodePageFieldAccessible final : public QAccessibleWidget,
                                      public QAccessibleTextInterface,
                                      public QAccessibleEditableTextInterface {
public:
    explicit CodePageFieldAccessible(CodePageField* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return field()->text();
        }
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        field()->enterText(0, static_cast<int>(field()->text().size()), text, TextEntry::pasted);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        state.readOnly = field()->isReadOnly();
        return state;
    }

    // ---- text ----
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && field()->hasSelectedText()) {
            *start = field()->selectionStart();
            *end = field()->selectionEnd();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            field()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            field()->setSelection(start, end - start);
        }
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return field()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(field()->text().size()); }
    QRect characterRect(int offset) const override {
        // From the caret, which the field places with its scrolling taken into account.
        const QLineEdit& edit = *field();
        const QRect caret = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(edit.font());
        const QString text = edit.text();
        const int caretAt = edit.cursorPosition();
        const int x =
            offset >= caretAt
                ? caret.x() + metrics.horizontalAdvance(text.mid(caretAt, offset - caretAt))
                : caret.x() - metrics.horizontalAdvance(text.mid(offset, caretAt - offset));
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 0;
        return QRect(edit.mapToGlobal(QPoint(x, caret.y())), QSize(width, caret.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = field()->mapFromGlobal(point);
        return field()->cursorPositionAt(local);
    }
    void scrollToSubstring(int start, int end) override {
        field()->setCursorPosition(end);
        field()->setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    // ---- editable text: each an edit by the field's input rule ----
    void deleteText(int start, int end) override {
        field()->setSelection(start, end - start);
        field()->del();
    }
    void insertText(int offset, const QString& text) override {
        field()->enterText(offset, offset, text, TextEntry::pasted);
    }
    void replaceText(int start, int end, const QString& text) override {
        field()->enterText(start, end, text, TextEntry::pasted);
    }

private:
    CodePageField* field() const { return static_cast<CodePageField*>(widget()); }
};

QAccessibleInterface* codePageFieldAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(CodePageField::staticMetaObject.className())) {
        if (auto* field = qobject_cast<CodePageField*>(object)) {
            return new CodePageFieldAccessible(field);
        }
    }
    return nullptr;
}

}  // namespace

void installCodePageFieldAccessibility() {
    QAccessible::installFactory(codePageFieldAccessible);
}

void renewAccessibleInterface(QObject* object) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

}  // namespace xolrc

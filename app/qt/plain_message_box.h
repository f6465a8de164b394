// The tool's own plain message box: the application title as caption, no icon, the
// text in the system's message font and one "OK" button that is both default and
// cancel, centred on the monitor of the active window.
#pragma once

#include <QDialog>

#include "placement_on_open.h"

class QLabel;
class QPushButton;
class QScreen;

namespace xolrc {

class PlainMessageBox final : public QDialog {
    Q_OBJECT

public:
    PlainMessageBox(const QString& text, QWidget* parent);

    const QLabel& textLabel() const { return *text_; }
    const QPushButton& okButton() const { return *ok_; }

protected:
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QScreen* screen_;
    QLabel* text_;
    QPushButton* ok_;
    PlacementOnOpen placement_;
};

// Shows the box modally; returns once it has been dismissed (Enter, Esc, the
// button or the close box).
void showPlainMessage(QWidget* parent, const QString& text);

}  // namespace xolrc

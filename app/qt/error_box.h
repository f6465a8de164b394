// The application's error box: Qt's standard message box with the error icon, the
// application title as caption and one OK button.
#pragma once

class QString;
class QWidget;

namespace xolrc {

// Shows the text (already in its final form, full stop included) modally and
// returns once the box has been dismissed.
void showErrorBox(QWidget* parent, const QString& text);

}  // namespace xolrc

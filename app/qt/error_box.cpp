// The error box.
#include "error_box.h"

#include <QMessageBox>

#include "application_setup.h"

namespace xolrc {

void showErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a path may hold "<" and must not turn into markup
    box.exec();
}

}  // namespace xolrc

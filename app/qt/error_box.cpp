// The error box.
#include "error_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>

#include "application_setup.h"
#include "message_text.h"

namespace xolrc {

void showErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a path may hold "<" and must not turn into markup
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // Qt's box breaks lines at spaces only and cuts off a longer path. Half the
        // screen or 500 pixels, whichever is less, is as wide as Qt lets its text grow.
        const QScreen* screen = box.screen();
        const int screenWidth = screen != nullptr ? screen->geometry().width() : 800;
        wrapInsideWords(*label, std::min(screenWidth / 2, 500));
    }
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // However short the text, the box stays wide enough for its caption.
        const QMargins margins = grid->contentsMargins();
        grid->addItem(
            new QSpacerItem(widthForCaption(box.windowTitle()) - margins.left() - margins.right(),
                            0, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
}

}  // namespace xolrc

// The save-file dialog's settings (SaveDialog1's type) and the one way to show it:
// Qt's own file dialog, modal over the main window, placed on its monitor.
#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>

#include "form_design.h"

class QWidget;

namespace xolrc {

class SaveDialog {
public:
    explicit SaveDialog(const design::SaveDialogSettings& settings);

    // Added by the dialog to a name typed without an extension.
    QString defaultExt;
    // The one filter entry; Qt shows the pattern itself as its name.
    QString filter;
    // Qt's own dialog everywhere, so it behaves and can be placed the same on every
    // desktop. Qt's save dialog has no read-only check box to hide.
    QFileDialog::Options options;
    bool sizeGripEnabled = false;

    // Shows the dialog modally over owner, opening with fileName (the full path of
    // the last confirmed dialog, or empty). On opening it moves, keeping its size,
    // to the place saveDialogPosition gives on owner's monitor. The chosen full path,
    // or nullopt when the dialog was cancelled.
    std::optional<QString> execute(QWidget& owner, const QString& fileName) const;
};

}  // namespace xolrc

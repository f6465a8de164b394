// The application object's settings.
#include "application_setup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QStringList>

#include "xolrc_version.h"

namespace xolrc {

QString applicationTitle() {
    return QStringLiteral(XOLRC_APPLICATION_TITLE);
}

void setUpApplication(QApplication& application) {
    // The display name is left unset on purpose: on X11 Qt would append it to every
    // window caption, and the main window's caption must read exactly as designed.
    QApplication::setApplicationName(applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(XOLRC_VERSION_STRING));
    // Lets Wayland compositors and docks match the window to xolrc.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("xolrc"));
    application.setWindowIcon(QIcon(QStringLiteral(":/xolrc/xolrc.png")));

    // The window is laid out for "MS Sans Serif". Where it is missing, prefer faces
    // of similar width so the labels' texts fit their designed boxes.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
         QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow"),
         QStringLiteral("Arial Narrow")});
}

}  // namespace xolrc

// The application object's settings.
#include "application_setup.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QSettings>
#include <QStringList>
#include <QtGlobal>

#include "application_icon.h"
#include "form_design.h"
#include "qt_text.h"
#include "xolrc_version.h"

namespace xolrc {

namespace {

// The desktop entry's file name without ".desktop", and the window class's instance.
constexpr const char* kDesktopEntryName = "xolrc";

// Qt's own file dialog reads its history, last folder, view and sidebar from the user's
// QtProject.conf, shared by every Qt program, and rewrites it on every close, a cancel
// included; with HOME unset it tries /.config. The tool keeps no state between runs, so
// Qt's settings files are looked for beneath /dev/null: a device, never a folder, so
// nothing is found there and nothing can be created (every attempt ends with ENOTDIR).
// Within a run the dialog is still handed the last path (ClickFlow keeps it).
void keepNoSettings() {
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, nowhere);
        }
    }
}

// Where libdbus finds a session bus that the environment does not name: a socket of this
// user's at $XDG_RUNTIME_DIR/bus, as a systemd user session keeps it.
bool userBusSocketExists() {
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeFolder.isEmpty()) {
        return false;
    }
    const QByteArray socketPath = runtimeFolder + "/bus";
    struct stat status {};
    return ::lstat(socketPath.constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::getuid();
}

}  // namespace

void useOnlyAnExistingSessionBus() {
    // Qt's accessibility bridge and its desktop integration ask for the session bus. With
    // none named and none at $XDG_RUNTIME_DIR/bus, libdbus "autolaunches" one on X11
    // (dbus-launch --autolaunch, where dbus-x11 is installed): a bus daemon that outlives
    // the window and a file under ~/.dbus, where the tool keeps no state and leaves nothing
    // running. "disabled:" is an address libdbus connects to by no transport: the connection
    // fails at once and nothing is started, so the window runs as it does where dbus-launch
    // is missing; screen readers reach it wherever a bus is there.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBusSocketExists()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
}

QString applicationTitle() {
    return QStringLiteral(XOLRC_APPLICATION_TITLE);
}

void setUpApplication(QApplication& application) {
    keepNoSettings();
    // The display name is left unset on purpose: on X11 Qt would append it to every
    // window caption, and the main window's caption must read exactly as designed.
    QApplication::setApplicationName(applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(XOLRC_VERSION_STRING));
    // Docks show a window under its desktop entry's name, "XOL Run Create", and group
    // the tool's windows under it. Wayland compositors match the desktop file name;
    // on X11 docks match WM_CLASS, whose instance part Qt takes from RESOURCE_NAME
    // (else from the program's file name, which may differ) and whose class part is
    // the application name. The entry's StartupWMClass names the instance.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));
    if (qEnvironmentVariableIsEmpty("RESOURCE_NAME")) {
        qputenv("RESOURCE_NAME", kDesktopEntryName);
    }
    application.setWindowIcon(applicationIcon());

    // The window is laid out for its designed face ("MS Sans Serif"). Where it is missing,
    // prefer faces of similar width so the labels' texts fit their designed boxes.
    QFont::insertSubstitutions(
        qtText(design::kWindowFont.face),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
         QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow"),
         QStringLiteral("Arial Narrow")});
}

}  // namespace xolrc

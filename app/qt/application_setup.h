// The application object's settings: title, version, desktop identity, icon, the
// substitutes for the window's designed font, no settings files, and no session bus of
// its own.
#pragma once

#include <QString>

class QApplication;

namespace xolrc {

// "XOL Run Create": the caption of every message box and the taskbar's text.
QString applicationTitle();

// Sets name, version, desktop file name and window class, the window icon for all
// windows, the faces that stand in for "MS Sans Serif" where it is not installed, and no
// settings file for Qt to read or write.
// Call before the first window is created.
void setUpApplication(QApplication& application);

// Where the environment names no session bus and none waits at $XDG_RUNTIME_DIR/bus,
// names one that cannot be reached, for this process: Qt then runs without a bus, instead
// of libdbus starting one of its own. Where a bus is there, the environment is left as it is.
// Call before the application object is created.
void useOnlyAnExistingSessionBus();

}  // namespace xolrc

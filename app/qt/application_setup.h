// The application object's settings: title, version, desktop identity, icon, the
// substitutes for the window's designed font, and no settings files.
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

}  // namespace xolrc

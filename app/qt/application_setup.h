// The application object's settings: title, version, desktop identity, icon and the
// substitutes for the window's designed font.
#pragma once

#include <QString>

class QApplication;

namespace xolrc {

// "XOL Run Create": the caption of every message box and the taskbar's text.
QString applicationTitle();

// Sets name, version, desktop file name and window class, the window icon for all
// windows, and the faces that stand in for "MS Sans Serif" where it is not installed.
// Call before the first window is created.
void setUpApplication(QApplication& application);

}  // namespace xolrc

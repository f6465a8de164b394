// The tool's start-up and message loop, shared by the xolrc entry point and the
// start-up benchmark.
#pragma once

#include <functional>

namespace xolrc {

class TForm1;

// True when Qt has somewhere to show a window: DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM is set, or a -platform option was given.
bool displayAvailable(int argc, char** argv);

// Sets up the application, creates Form1, shows it and runs the message loop until
// the window is closed; the exit code. Without a display it prints how to run the
// tool under a virtual X server and returns 1 instead of failing inside Qt.
// beforeShow, when given, sees Form1 just before it is shown.
int runApplication(int& argc, char** argv, const std::function<void(TForm1&)>& beforeShow = {});

}  // namespace xolrc

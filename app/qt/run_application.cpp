// Start-up: application object, title and version, Form1, message loop.
#include "run_application.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "application_setup.h"
#include "fXOLRC.h"

namespace xolrc {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void printNoDisplay(const char* program, const char* reason) {
    std::fprintf(stderr,
                 "%s: no display to show the window on (%s).\n"
                 "Run it from a desktop session, or under a virtual X server:\n"
                 "    xvfb-run -a %s\n",
                 program, reason, program);
}

// Active only while the application object connects to the window system: a display
// that is named but cannot be reached ends the start-up with the same plain advice
// instead of Qt's platform-plugin abort. Other messages pass through unchanged.
void startUpMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        printNoDisplay("xolrc",
                       "the display named by DISPLAY or WAYLAND_DISPLAY cannot be reached");
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

bool displayAvailable(int argc, char** argv) {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM")) {
        return true;
    }
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "-platform") == 0 ||
            std::strcmp(argv[index], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

int runApplication(int& argc, char** argv, const std::function<void(TForm1&)>& beforeShow) {
    if (!displayAvailable(argc, argv)) {
        const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "xolrc";
        printNoDisplay(program, "neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    // Qt takes its own options (-platform, -style, ...) out of argv; the tool itself
    // takes no arguments and ignores what is left.
    useOnlyAnExistingSessionBus();
    const QtMessageHandler previousHandler = qInstallMessageHandler(startUpMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    setUpApplication(application);
    TForm1 Form1;
    if (beforeShow) {
        beforeShow(Form1);
    }
    Form1.show();
    return QApplication::exec();
}

}  // namespace xolrc

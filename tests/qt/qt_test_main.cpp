// Entry of the window tests: GoogleTest with a QApplication set up as the tool's,
// on the offscreen platform unless another is asked for, with Qt's per-user folders
// in a folder of this run and no session bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "application_setup.h"
#include "qt_test_support.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The window writes no configuration (no_state_test.sh checks the real program); should
    // a test's Qt write any, it lands in a folder of this run, removed when it ends.
    const xolrc::test::QtTempDir userFolders;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userFolders.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(userFolders.path()));
    // The tests reach no session bus of the user's and start none of their own, whatever
    // the machine has installed: an address libdbus connects to by no transport.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");

    QApplication application(argc, argv);
    xolrc::setUpApplication(application);
    return RUN_ALL_TESTS();
}

// Entry of the window tests: GoogleTest with a QApplication set up as the tool's,
// on the offscreen platform unless another is asked for, with Qt's per-user files
// kept in a folder of this run.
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
    // Qt's file dialog records its history in the user's configuration; each test
    // process gets its own, removed when it ends.
    const xolrc::test::QtTempDir userFolders;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userFolders.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(userFolders.path()));

    QApplication application(argc, argv);
    xolrc::setUpApplication(application);
    return RUN_ALL_TESTS();
}

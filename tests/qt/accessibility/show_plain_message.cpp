// Shows the plain message box with the text given as the one argument, set up as the
// tool's application, and ends when it is dismissed: the subject of the accessibility
// tree's test.
#include <QApplication>

#include "application_setup.h"
#include "plain_message_box.h"

int main(int argc, char** argv) {
    xolrc::useOnlyAnExistingSessionBus();
    QApplication application(argc, argv);
    xolrc::setUpApplication(application);
    if (argc != 2) {
        return 64;
    }
    xolrc::showPlainMessage(nullptr, QString::fromLocal8Bit(argv[1]));
    return 0;
}

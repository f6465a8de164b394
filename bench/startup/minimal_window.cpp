// The yardstick: the least a Qt Widgets program does to show a window with one line
// of text, ending after its first painted frame. The text matters: the first text a
// program paints loads the system's font database, a cost every real window pays
// and a bare, empty QWidget would leave out.
#include <QApplication>
#include <QLabel>

#include "first_paint_probe.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Hello"));
    window.resize(498, 216);
    xolrc::bench::reportFirstPaintAndQuit(window);
    window.show();
    return QApplication::exec();
}

// Shared pieces of the window tests.
#include "qt_test_support.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <string>

namespace xolrc::test {

bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QLineEdit* fileNameEdit(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

void typeNameAndConfirm(QFileDialog& dialog, const QString& folder, const QString& name) {
    dialog.setDirectory(folder);
    QLineEdit* edit = fileNameEdit(dialog);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(*edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

void typeText(QWidget& widget, const QString& text) {
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        QTest::sendKeyEvent(QTest::Press, &widget, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

void pasteInto(QLineEdit& field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}

std::vector<std::uint8_t> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

LockProbe lockFromAnotherProcess(const QString& path) {
    const std::string nativePath = QFile::encodeName(path).toStdString();
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and _exit.
        const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            ::_exit(2);
        }
        ::_exit(::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return LockProbe::missing;
    }
    switch (WEXITSTATUS(status)) {
        case 0:
            return LockProbe::lockable;
        case 1:
            return LockProbe::held;
        default:
            return LockProbe::missing;
    }
}

}  // namespace xolrc::test

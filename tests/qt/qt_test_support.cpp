// Shared pieces of the window tests.
#include "qt_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "file_bytes.h"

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

QString QtTempDir::path() const {
    return QString::fromStdString(utf8Path(dir_.path()));
}

QString QtTempDir::filePath(const QString& name) const {
    return path() + QLatin1Char('/') + name;
}

std::vector<std::uint8_t> readFile(const QString& path) {
    return readFileBytes(pathFromUtf8(path.toStdString()));
}

LockProbe lockFromAnotherProcess(const QString& path) {
    return probeLockFromOtherProcess(QFile::encodeName(path).toStdString());
}

}  // namespace xolrc::test

// Shared pieces of the window tests.
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <string>

#include "file_bytes.h"

namespace xolrc::test {

namespace {

QString outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Bounded as any wait for the window system: a loaded machine starts a program late.
    if (!process.waitForFinished(kWindowSystemWaitMs) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

std::optional<int> numberAfter(const QString& text, const QString& label) {
    const QRegularExpression pattern(QRegularExpression::escape(label) +
                                     QStringLiteral(R"(\s*(-?\d+))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toInt();
}

// The window a window manager framed it in without telling the frame by _NET_FRAME_EXTENTS
// (weston's, under Xwayland): the window's ancestor that is a child of the root, or the
// window itself where it was never reparented.
std::optional<QRect> reparentingFrame(const QString& id) {
    QString frame = id;
    for (int depth = 0; depth < 16; ++depth) {
        const QString tree = outputOf(QStringLiteral("xwininfo"),
                                      {QStringLiteral("-tree"), QStringLiteral("-id"), frame});
        const QRegularExpressionMatch parent =
            QRegularExpression(
                QStringLiteral(R"(Parent window id: (0x[0-9a-fA-F]+)( \(the root window\))?)"))
                .match(tree);
        if (!parent.hasMatch()) {
            return std::nullopt;
        }
        if (parent.capturedLength(2) > 0) {
            break;
        }
        frame = parent.captured(1);
    }
    const QString info = outputOf(QStringLiteral("xwininfo"), {QStringLiteral("-id"), frame});
    const std::optional<int> left = numberAfter(info, QStringLiteral("Absolute upper-left X:"));
    const std::optional<int> top = numberAfter(info, QStringLiteral("Absolute upper-left Y:"));
    const std::optional<int> width = numberAfter(info, QStringLiteral("Width:"));
    const std::optional<int> height = numberAfter(info, QStringLiteral("Height:"));
    if (!left || !top || !width || !height) {
        return std::nullopt;
    }
    return QRect(*left, *top, *width, *height);
}

}  // namespace

std::optional<QRect> x11OuterFrame(const QWidget& window) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return std::nullopt;
    }
    const QString id = QString::number(window.winId());
    const QString info = outputOf(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString extents = outputOf(
        QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch sides =
        QRegularExpression(QStringLiteral(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))"))
            .match(extents);
    if (!sides.hasMatch() && qEnvironmentVariableIntValue("XOLRC_FRAME_BY_REPARENTING") == 1) {
        return reparentingFrame(id);
    }
    const std::optional<int> left = numberAfter(info, QStringLiteral("Absolute upper-left X:"));
    const std::optional<int> top = numberAfter(info, QStringLiteral("Absolute upper-left Y:"));
    const std::optional<int> width = numberAfter(info, QStringLiteral("Width:"));
    const std::optional<int> height = numberAfter(info, QStringLiteral("Height:"));
    if (!sides.hasMatch() || !left || !top || !width || !height) {
        return std::nullopt;
    }
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    const int frameLeft = sides.captured(1).toInt();
    const int frameRight = sides.captured(2).toInt();
    const int frameTop = sides.captured(3).toInt();
    const int frameBottom = sides.captured(4).toInt();
    return QRect(*left - frameLeft, *top - frameTop, *width + frameLeft + frameRight,
                 *height + frameTop + frameBottom);
}

QRect outerFrame(const QWidget& window) {
    return x11OuterFrame(window).value_or(window.frameGeometry());
}

bool showActive(QWidget& window) {
    window.show();
    // One request can be lost (asked before the window manager has taken the window on, it
    // is ignored); asked again every few seconds until the window is active.
    constexpr int kAskAgainMs = 3000;
    QElapsedTimer waited;
    waited.start();
    do {
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window, kAskAgainMs)) {
            return true;
        }
    } while (waited.elapsed() < kWindowSystemWaitMs);
    return false;
}

QLineEdit* fileNameEdit(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

void typeNameAndConfirm(QFileDialog& dialog, const QString& folder, const QString& name) {
    dialog.setDirectory(folder);
    QLineEdit* edit = fileNameEdit(dialog);
    edit->setFocus();
    // Typed as a person types, once the field has the keyboard: its dialog active, which on a
    // busy machine comes late. Qt's dialog selects in its list each typed path that is there
    // (the folders on the way) and lets the selection go again only while the field has the
    // focus; typed into a dialog not yet active, those folders stay selected, and Return opens
    // the first of them instead of confirming the name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, kWindowSystemWaitMs))
        << "the dialog's name field never had the keyboard";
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

// The save dialog and both boxes lie whole on the screen's available area, framed by a real
// window manager: at scale 1 and at a scale factor of 2 on a 1024x768 screen (512x384 logical
// pixels), where Qt's file dialog is larger than the screen and a third of the way down would
// put its buttons past the bottom.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <optional>

#include "error_box.h"
#include "fXOLRC.h"
#include "modal_script.h"
#include "plain_message_box.h"
#include "qt_test_support.h"

namespace xolrc::test {
namespace {

// The screen's available area in device pixels, as the X server measures frames.
QRect deviceAvailableArea(const QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    const qreal ratio = window.devicePixelRatioF();
    return {QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
            QSize(qRound(area.width() * ratio), qRound(area.height() * ratio))};
}

// Waits until the modal window's outer frame, as the X server has it, lies inside the area.
void expectWholeOnTheScreen(QWidget& modal) {
    const QRect area = deviceAvailableArea(modal);
    std::optional<QRect> outer;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            outer = x11OuterFrame(modal);
            return outer && area.contains(*outer);
        },
        kWindowSystemWaitMs))
        << describeModal(modal).toStdString() << ": frame " << (outer ? outer->x() : -1) << ","
        << (outer ? outer->y() : -1) << " " << (outer ? outer->width() : -1) << "x"
        << (outer ? outer->height() : -1) << " on the available area " << area.x() << ","
        << area.y() << " " << area.width() << "x" << area.height() << " (device pixels)";
}

class DialogsOnTheScreen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run through under_x11_window_manager.sh";
        ASSERT_TRUE(showActive(form));
    }

    TForm1 form;
};

TEST_F(DialogsOnTheScreen, SaveDialogFitsAndItsButtonsCanBeReached) {
    ModalScript script;
    script.expect("QFileDialog", [&](QWidget& dialog) {
        expectWholeOnTheScreen(dialog);
        dismiss(dialog);
    });
    form.btnCreatePgmClick();
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

// Each box with the longest text it shows: an error naming a long path.
TEST_F(DialogsOnTheScreen, BoxesFitWithTheirLongestTexts) {
    const QString longPath =
        QStringLiteral("/home/someone/") + QString(200, QLatin1Char('x')) + QStringLiteral(".RUN");
    const QString text = QStringLiteral("Cannot create file ") + longPath + QStringLiteral(".");
    ModalScript script;
    script
        .expect("xolrc::PlainMessageBox",
                [&](QWidget& box) {
                    expectWholeOnTheScreen(box);
                    dismiss(box);
                })
        .expect("QMessageBox", [&](QWidget& box) {
            expectWholeOnTheScreen(box);
            dismiss(box);
        });
    showPlainMessage(&form, text);
    showErrorBox(&form, text);
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

}  // namespace
}  // namespace xolrc::test

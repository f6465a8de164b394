// What holds only with a real window manager around the windows (run on X11 under openbox
// by under_x11_window_manager.sh): the main window kept on its screen at any scale, and the
// dialogs placed by their rules however late the window manager frames them.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <csignal>
#include <optional>

#include "dialog_placement.h"
#include "fXOLRC.h"
#include "modal_script.h"
#include "plain_message_box.h"
#include "qt_test_support.h"
#include "run_generator.h"

namespace xolrc::test {
namespace {

// Fails the test where there is no window manager to frame the windows.
void requireWindowManager() {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "these tests need X11 with a window manager: run them through "
           "under_x11_window_manager.sh";
}

// The window manager stopped, so that it frames nothing until resumed; resumed on every
// path out of the test.
class PausedWindowManager {
public:
    PausedWindowManager() {
        bool known = false;
        pid_ = static_cast<pid_t>(qEnvironmentVariableIntValue("XOLRC_WINDOW_MANAGER_PID", &known));
        if (known && pid_ > 0 && ::kill(pid_, SIGSTOP) == 0) {
            paused_ = true;
        }
    }
    ~PausedWindowManager() { resume(); }
    PausedWindowManager(const PausedWindowManager&) = delete;
    PausedWindowManager& operator=(const PausedWindowManager&) = delete;

    bool paused() const { return paused_; }
    void resume() {
        if (paused_) {
            ::kill(pid_, SIGCONT);
            paused_ = false;
        }
    }

private:
    pid_t pid_ = 0;
    bool paused_ = false;
};

QRect logicalArea(const QScreen& screen) {
    return screen.availableGeometry();
}

// Handles all the X server has to say: every request made so far has reached it, and all it
// sent back has been handled, twice over for what the handling itself asked.
void handleAllTheServerSaid() {
    for (int round = 0; round < 2; ++round) {
        QGuiApplication::sync();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Under frame_telling_manager.py (XOLRC_FRAME_TOLD_WHEN_ASKED=1), which tells a mapped
// window's frame only when asked, asks it by the property it waits for; elsewhere nothing.
void letFrameBeTold(const QWidget& window) {
    if (qEnvironmentVariableIntValue("XOLRC_FRAME_TOLD_WHEN_ASKED") != 1) {
        return;
    }
    QProcess::execute(
        QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("-f"),
         QStringLiteral("_XOLRC_TELL_FRAME"), QStringLiteral("32c"), QStringLiteral("-set"),
         QStringLiteral("_XOLRC_TELL_FRAME"), QStringLiteral("1")});
}

class ShownAndFramed : public testing::Test {
protected:
    void SetUp() override {
        requireWindowManager();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kWindowSystemWaitMs));
        letFrameBeTold(form);
        ASSERT_TRUE(showActive(form));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return x11OuterFrame(form).has_value(); }, kWindowSystemWaitMs))
            << "the window manager framed the window";
    }

    TForm1 form;
};

// At a scale factor that makes the designed place overhang the screen (2 on a 1280x1024
// screen: 640x512 logical pixels) the whole frame, close box included, is on the screen, moved
// only as far as it overhung; where the designed place fits, it is the designed place.
TEST_F(ShownAndFramed, OuterFrameLiesOnItsScreen) {
    const QScreen* screen = form.screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = logicalArea(*screen);
    const qreal ratio = form.devicePixelRatioF();
    const QRect deviceArea(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
                           QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));

    // The frame as the X server has it, in device pixels.
    std::optional<QRect> outer;
    const QSize designedSize(498, 216);  // with the designed faces
    const bool overhangsAcross = 207 + designedSize.width() > area.right() + 1;
    const bool overhangsDown = 114 + designedSize.height() > area.bottom() + 1;
    const auto placedAsExpected = [&] {
        outer = x11OuterFrame(form);
        if (!outer || !deviceArea.contains(*outer)) {
            return false;
        }
        // Moved only as far as it overhung: then its far edge meets the area's (within the
        // rounding of one logical pixel), else it is at the designed place.
        const int slack = qCeil(ratio);
        const bool acrossAsExpected = overhangsAcross ? deviceArea.right() - outer->right() < slack
                                                      : outer->left() == qRound(207 * ratio);
        const bool downAsExpected = overhangsDown ? deviceArea.bottom() - outer->bottom() < slack
                                                  : outer->top() == qRound(114 * ratio);
        return acrossAsExpected && downAsExpected;
    };
    EXPECT_TRUE(QTest::qWaitFor(placedAsExpected, kWindowSystemWaitMs))
        << "frame " << (outer ? outer->x() : -1) << "," << (outer ? outer->y() : -1) << " "
        << (outer ? outer->width() : -1) << "x" << (outer ? outer->height() : -1)
        << " on the available area " << deviceArea.x() << "," << deviceArea.y() << " "
        << deviceArea.width() << "x" << deviceArea.height() << " (device pixels)";
}

// Waits until the dialog's outer frame stands where rule puts a frame of its size.
void expectPlacedByRule(QWidget& dialog, const std::function<QPoint(const QRect&)>& rule) {
    QRect outer;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<QRect> framed = x11OuterFrame(dialog);
            if (!framed) {
                return false;
            }
            outer = *framed;
            return outer.topLeft() == rule(outer);
        },
        kWindowSystemWaitMs))
        << "outer frame at " << outer.x() << "," << outer.y() << " size " << outer.width() << "x"
        << outer.height() << "; the rule gives " << rule(outer).x() << "," << rule(outer).y();
}

// The window manager takes the dialog on only once all the dialog did on showing has been
// handled, and a manager that tells frames when asked tells its frame only once all that
// followed its mapping has been handled too, as on a loaded machine: later than anything the
// placement does by itself, and with no wait of a set length.
void keepFrameWaiting(PausedWindowManager& manager, QWidget& dialog) {
    handleAllTheServerSaid();
    manager.resume();
    if (qEnvironmentVariableIntValue("XOLRC_FRAME_TOLD_WHEN_ASKED") == 1) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWindowSystemWaitMs));
        handleAllTheServerSaid();
        letFrameBeTold(dialog);
    }
}

TEST_F(ShownAndFramed, SaveDialogIsPlacedByItsRuleWhenItsFrameComesLate) {
    const QRect monitor = form.screen()->geometry();
    std::optional<PausedWindowManager> manager;
    ModalScript script;
    script.expectOnceShown("QFileDialog", [&](QWidget& dialog) {
        ASSERT_TRUE(manager && manager->paused());
        keepFrameWaiting(*manager, dialog);
        expectPlacedByRule(dialog, [&](const QRect& outer) {
            const ScreenPoint point = saveDialogPosition(
                {monitor.left(), monitor.top(), monitor.width(), monitor.height()}, outer.width(),
                outer.height());
            return QPoint(point.left, point.top);
        });
        dismiss(dialog);
    });
    manager.emplace();
    ASSERT_TRUE(manager->paused()) << "XOLRC_WINDOW_MANAGER_PID names the window manager";
    form.btnCreatePgmClick();
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

TEST_F(ShownAndFramed, PlainBoxIsCentredWhenItsFrameComesLate) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    std::optional<PausedWindowManager> manager;
    ModalScript script;
    script.expectOnceShown("xolrc::PlainMessageBox", [&](QWidget& box) {
        ASSERT_TRUE(manager && manager->paused());
        keepFrameWaiting(*manager, box);
        expectPlacedByRule(box, [&](const QRect& outer) {
            return QPoint(screen.left() + (screen.width() - outer.width()) / 2,
                          screen.top() + (screen.height() - outer.height()) / 2);
        });
        dismiss(box);
    });
    manager.emplace();
    ASSERT_TRUE(manager->paused()) << "XOLRC_WINDOW_MANAGER_PID names the window manager";
    showPlainMessage(&form, QString::fromLatin1(kProgramNotFoundMessage));
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

}  // namespace
}  // namespace xolrc::test

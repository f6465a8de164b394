// The modal-window script itself: a box a step opens is seen (worked when expected, failed
// and closed when not), a step that throws fails the script instead of ending the test
// program, and an unexpected window is named by its class, title and text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <stdexcept>
#include <string>

#include "modal_script.h"
#include "plain_message_box.h"
#include "qt_test_support.h"

namespace xolrc::test {
namespace {

// Closes every modal window still open after the window-system wait, so that a script that
// no longer sees its windows fails this test instead of hanging it.
class HangGuard {
public:
    HangGuard() {
        timer_.setInterval(kWindowSystemWaitMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired_ = true;
            while (QWidget* modal = QApplication::activeModalWidget()) {
                dismiss(*modal);
            }
        });
        timer_.start();
    }
    bool fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ModalScript, ABoxAStepOpensUnexpectedlyIsFailedClosedAndNamed) {
    const HangGuard guard;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Outer"));
    bool boxEnded = false;
    ModalScript script;
    script.expect("QDialog", [&](QWidget& modal) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Careful"),
                        QStringLiteral("Replace the file?"), QMessageBox::Ok, &modal);
        box.exec();
        boxEnded = true;
        dismiss(modal);
    });
    dialog.exec();
    EXPECT_FALSE(guard.fired()) << "the box the step opened was never seen";
    EXPECT_TRUE(boxEnded);
    EXPECT_TRUE(script.allWorked());
    const std::string failures = script.failures();
    EXPECT_TRUE(contains(failures,
                         "unexpected modal window QMessageBox titled \"Careful\" "
                         "showing \"Replace the file?\""))
        << failures;
}

TEST(ModalScript, ABoxAStepOpensIsTheNextExpectedWindow) {
    const HangGuard guard;
    QDialog dialog;
    ModalScript script;
    script
        .expect("QDialog",
                [&](QWidget& modal) {
                    showPlainMessage(&modal, QStringLiteral("Saved."));
                    dismiss(modal);
                })
        .expect("xolrc::PlainMessageBox", [](QWidget& modal) { dismiss(modal); });
    dialog.exec();
    EXPECT_FALSE(guard.fired());
    EXPECT_TRUE(script.allWorked());
    // The outer dialog, active again once the box is gone, is not taken for a new window.
    EXPECT_EQ(script.failures(), "");
}

TEST(ModalScript, AStepThatThrowsFailsTheScriptAndItsWindowIsClosed) {
    const HangGuard guard;
    QDialog dialog;
    ModalScript script;
    script.expect("QDialog", [](QWidget&) { throw std::runtime_error("the step broke"); });
    dialog.exec();
    EXPECT_FALSE(guard.fired());
    EXPECT_EQ(script.failures(), "the step for QDialog threw: the step broke");
}

TEST(ModalScript, AnUnexpectedPlainBoxIsNamedWithItsTitleAndText) {
    const HangGuard guard;
    const ModalScript script;  // expects no modal window at all
    showPlainMessage(nullptr, QStringLiteral("ERROR - Cannot open file x.RUN"));
    EXPECT_FALSE(guard.fired());
    EXPECT_EQ(script.failures(),
              "unexpected modal window xolrc::PlainMessageBox titled "
              "\"XOL Run Create\" showing \"ERROR - Cannot open file x.RUN\"");
}

TEST(ModalScript, AWrongClassIsNamedWithItsText) {
    const HangGuard guard;
    ModalScript script;
    script.expect("QFileDialog", [](QWidget& modal) { dismiss(modal); });
    showPlainMessage(nullptr, QStringLiteral("Done."));
    EXPECT_EQ(script.failures(),
              "expected QFileDialog, got xolrc::PlainMessageBox titled "
              "\"XOL Run Create\" showing \"Done.\"");
}

}  // namespace
}  // namespace xolrc::test

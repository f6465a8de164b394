// The modal-window script for the window tests.
#include "modal_script.h"

#include <QApplication>
#include <QDialog>

#include "qt_test_support.h"

namespace xolrc::test {
namespace {

// How long a worked window may stay open before the script gives up on it and
// closes it, so a broken step fails the test instead of hanging it; longer than any
// wait for the window system a step makes.
constexpr qint64 kStuckAfterMs = kWindowSystemWaitMs + 10000;

}  // namespace

ModalScript::ModalScript() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalScript::~ModalScript() {
    timer_.stop();
}

ModalScript& ModalScript::expect(const char* className, Step step) {
    steps_.push_back({QByteArray(className), std::move(step)});
    return *this;
}

void ModalScript::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    const QString name = QString::fromLatin1(modal->metaObject()->className());
    if (modal == worked_) {
        if (sinceWorked_.elapsed() > kStuckAfterMs) {
            fail(*modal, QStringLiteral("%1 stayed open after its step").arg(name));
        }
        return;
    }
    worked_ = modal;
    sinceWorked_.restart();
    if (steps_.empty()) {
        fail(*modal, QStringLiteral("unexpected modal window %1").arg(name));
        return;
    }
    const Expected next = steps_.front();
    steps_.pop_front();
    if (!modal->inherits(next.className.constData())) {
        fail(*modal,
             QStringLiteral("expected %1, got %2").arg(QString::fromLatin1(next.className), name));
        return;
    }
    next.step(*modal);
}

void ModalScript::fail(QWidget& modal, const QString& why) {
    failures_ << why;
    sinceWorked_.restart();
    dismiss(modal);
}

void dismiss(QWidget& modal) {
    if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
        dialog->reject();
    } else {
        modal.close();
    }
}

}  // namespace xolrc::test

// The modal-window script for the window tests.
#include "modal_script.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWindow>
#include <exception>

#include "qt_test_support.h"

namespace xolrc::test {
namespace {

// How long a worked window may stay open after its step before the script gives up on
// it and closes it, so a broken step fails the test instead of hanging it; longer than
// any wait for the window system a step makes.
constexpr qint64 kStuckAfterMs = kWindowSystemWaitMs + 10000;

bool exposed(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr && handle->isExposed();
}

}  // namespace

ModalScript::ModalScript() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalScript::~ModalScript() {
    timer_.stop();
    if (!failuresRead_ && !failures_.isEmpty()) {
        ADD_FAILURE() << "modal windows: " << failures_.join(QStringLiteral("; ")).toStdString();
    }
}

ModalScript& ModalScript::expect(const char* className, Step step) {
    steps_.push_back({QByteArray(className), std::move(step), true});
    return *this;
}

ModalScript& ModalScript::expectOnceShown(const char* className, Step step) {
    steps_.push_back({QByteArray(className), std::move(step), false});
    return *this;
}

std::string ModalScript::failures() const {
    failuresRead_ = true;
    return failures_.join(QStringLiteral("; ")).toStdString();
}

ModalScript::Met* ModalScript::metEntryOf(const QWidget* modal) {
    for (Met& met : met_) {
        if (met.window == modal) {
            return &met;
        }
    }
    return nullptr;
}

void ModalScript::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    if (Met* met = metEntryOf(modal)) {
        // While its step runs, the step's own waits bound it.
        if (!met->stepRunning && met->sinceStep.elapsed() > kStuckAfterMs) {
            fail(*modal,
                 QStringLiteral("%1 stayed open after its step").arg(describeModal(*modal)));
        }
        return;
    }
    // Its step waits for the window system to expose it, within the window-system bound.
    if (!steps_.empty() && steps_.front().onceExposed && !exposed(*modal) &&
        modal->inherits(steps_.front().className.constData())) {
        if (unexposed_ != modal) {
            unexposed_ = modal;
            unexposedSince_.start();
            return;
        }
        if (unexposedSince_.elapsed() <= kStuckAfterMs) {
            return;
        }
        failures_ << QStringLiteral("%1 was never exposed").arg(describeModal(*modal));
    }
    unexposed_ = nullptr;
    // Windows gone since are forgotten: a new window may reuse an old one's address.
    std::erase_if(met_, [](const Met& met) { return met.window.isNull(); });
    met_.push_back({modal, false, {}});
    met_.back().sinceStep.start();
    if (steps_.empty()) {
        fail(*modal, QStringLiteral("unexpected modal window %1").arg(describeModal(*modal)));
        return;
    }
    Expected next = steps_.front();
    steps_.pop_front();
    if (!modal->inherits(next.className.constData())) {
        fail(*modal, QStringLiteral("expected %1, got %2")
                         .arg(QString::fromLatin1(next.className), describeModal(*modal)));
        return;
    }
    // Outside this timer's slot, which Qt does not enter again while it runs: a box the
    // step opens must still be seen.
    met_.back().stepRunning = true;
    QTimer::singleShot(0, &timer_,
                       [this, window = QPointer<QWidget>(modal), expected = std::move(next)] {
                           runStep(window, expected);
                       });
}

void ModalScript::runStep(const QPointer<QWidget>& modal, const Expected& expected) {
    if (modal.isNull()) {
        return;
    }
    QString thrown;
    try {
        expected.step(*modal);
    } catch (const std::exception& exception) {
        thrown = QString::fromLocal8Bit(exception.what());
    } catch (...) {
        thrown = QStringLiteral("an exception that is no std::exception");
    }
    if (Met* met = metEntryOf(modal)) {
        met->stepRunning = false;
        met->sinceStep.restart();
    }
    if (!thrown.isNull()) {
        const QString name = QString::fromLatin1(expected.className);
        failures_ << QStringLiteral("the step for %1 threw: %2").arg(name, thrown);
        if (!modal.isNull() && modal->isVisible()) {
            dismiss(*modal);
        }
    }
}

void ModalScript::fail(QWidget& modal, const QString& why) {
    failures_ << why;
    if (Met* met = metEntryOf(&modal)) {
        met->sinceStep.restart();
    }
    dismiss(modal);
}

void dismiss(QWidget& modal) {
    if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
        dialog->reject();
    } else {
        modal.close();
    }
}

QString describeModal(const QWidget& modal) {
    QStringList texts;
    if (const auto* box = qobject_cast<const QMessageBox*>(&modal)) {
        texts << box->text();
        if (!box->informativeText().isEmpty()) {
            texts << box->informativeText();
        }
    } else {
        for (const QLabel* label : modal.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&modal) && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
    }
    return QStringLiteral("%1 titled \"%2\" showing \"%3\"")
        .arg(QString::fromLatin1(modal.metaObject()->className()), modal.windowTitle(),
             texts.join(QStringLiteral("\" \"")));
}

}  // namespace xolrc::test

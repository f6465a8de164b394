// Works the modal windows an action opens, one expected window at a time, from a
// timer that runs inside their modal loops. Each test owns its script; nothing is
// left behind for the next test.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

namespace xolrc::test {

class ModalScript {
public:
    using Step = std::function<void(QWidget& modal)>;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next modal window must inherit className (a Qt class name such as
    // "QFileDialog"); step works it and should end it.
    ModalScript& expect(const char* className, Step step);

    // Every expected window came and was worked.
    bool allWorked() const { return steps_.empty(); }
    // What went wrong: unexpected windows (closed by the script), wrong classes, or a
    // window its step left open. Empty when all went as planned.
    std::string failures() const { return failures_.join(QStringLiteral("; ")).toStdString(); }

private:
    struct Expected {
        QByteArray className;
        Step step;
    };

    void poll();
    void fail(QWidget& modal, const QString& why);

    std::deque<Expected> steps_;
    QPointer<QWidget> worked_;  // the modal window handled last
    QElapsedTimer sinceWorked_;
    QStringList failures_;
    QTimer timer_;
};

// Ends a modal window the way its close box would.
void dismiss(QWidget& modal);

}  // namespace xolrc::test

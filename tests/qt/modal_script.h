// Works the modal windows an action opens, one expected window at a time, from a
// timer that runs inside their modal loops. Each test owns its script; nothing is
// left behind for the next test.
//
// A step runs on its own, outside the timer, so the script keeps watching while it
// runs: a box a step opens is the next expected window, or an unexpected one the
// script fails and closes, never a modal loop nothing answers. A step that throws
// fails the script and its window is closed; the exception goes no further.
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
#include <vector>

namespace xolrc::test {

class ModalScript {
public:
    using Step = std::function<void(QWidget& modal)>;

    ModalScript();
    // A script whose failures were never read adds them to the test as a failure.
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next modal window must inherit className (a Qt class name such as
    // "QFileDialog"); step works it and should end it. The step runs once the window system
    // has exposed the window: until then its layout may still be at the window's creation
    // size, and a click on a button there can miss it.
    ModalScript& expect(const char* className, Step step);
    // The same, with the step run as soon as Qt shows the window, exposed or not: for a test
    // that holds the window manager back, which maps the window only when let go.
    ModalScript& expectOnceShown(const char* className, Step step);

    // Every expected window came and was worked.
    bool allWorked() const { return steps_.empty(); }
    // What went wrong: unexpected windows (closed by the script, named by their class,
    // title and texts), wrong classes, steps that threw, or a window its step left open.
    // Empty when all went as planned.
    std::string failures() const;

private:
    struct Expected {
        QByteArray className;
        Step step;
        bool onceExposed = true;
    };
    // A modal window the script has met, and whether its step is still running.
    struct Met {
        QPointer<QWidget> window;
        bool stepRunning = false;
        QElapsedTimer sinceStep;  // since its step ended, or since it was failed
    };

    void poll();
    void runStep(const QPointer<QWidget>& modal, const Expected& expected);
    Met* metEntryOf(const QWidget* modal);
    void fail(QWidget& modal, const QString& why);

    std::deque<Expected> steps_;
    std::vector<Met> met_;
    // The window waited for until the window system exposes it, and since when.
    QPointer<QWidget> unexposed_;
    QElapsedTimer unexposedSince_;
    QStringList failures_;
    mutable bool failuresRead_ = false;
    QTimer timer_;
};

// Ends a modal window the way its close box would.
void dismiss(QWidget& modal);

// How a failure names a modal window: its class, its title and the texts it shows.
QString describeModal(const QWidget& modal);

}  // namespace xolrc::test

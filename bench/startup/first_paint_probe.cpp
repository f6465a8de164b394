// The first-paint probe.
#include "first_paint_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace xolrc::bench {
namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

class FirstPaintProbe final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // The window and its children paint in one pass; the zero timer runs
            // once the whole frame is done.
            QTimer::singleShot(0, [] {
                const char* start = std::getenv("XOLRC_STARTUP_T0_NS");
                if (start == nullptr) {
                    std::fputs("XOLRC_STARTUP_T0_NS is not set (run through startup_launcher)\n",
                               stderr);
                    QCoreApplication::exit(2);
                    return;
                }
                std::printf("first_paint_ns=%lld\n", monotonicNanoseconds() - std::atoll(start));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

}  // namespace

void reportFirstPaintAndQuit(QWidget& window) {
    window.installEventFilter(new FirstPaintProbe(&window));
}

}  // namespace xolrc::bench

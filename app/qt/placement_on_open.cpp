// Placing a dialog on opening.
#include "placement_on_open.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>

namespace xolrc {
namespace {

constexpr int kFrameWatchMilliseconds = 10;
constexpr qint64 kFrameWaitMilliseconds = 1000;

QMargins frameMarginsOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace

PlacementOnOpen::PlacementOnOpen(Rule rule) : rule_(std::move(rule)) {
    frameWatch_.setInterval(kFrameWatchMilliseconds);
    QObject::connect(&frameWatch_, &QTimer::timeout, [this] {
        if (window_ == nullptr || !window_->isVisible() || placeOnceFramed(*window_) ||
            sinceShown_.elapsed() > kFrameWaitMilliseconds) {
            frameWatch_.stop();
        }
    });
}

void PlacementOnOpen::handle(QWidget& window, const QEvent& event) {
    switch (event.type()) {
        case QEvent::Show:
            place(window);
            if (!placedWithFrame_ && !placeOnceFramed(window)) {
                window_ = &window;
                sinceShown_.start();
                frameWatch_.start();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (window.isVisible()) {
                placeOnceFramed(window);
            }
            break;
        case QEvent::Hide:
            frameWatch_.stop();
            break;
        default:
            break;
    }
}

bool PlacementOnOpen::placeOnceFramed(QWidget& window) {
    if (placedWithFrame_) {
        return true;
    }
    if (frameMarginsOf(window).isNull()) {
        return false;
    }
    placedWithFrame_ = true;
    place(window);
    return true;
}

void PlacementOnOpen::place(QWidget& window) const {
    const QMargins margins = frameMarginsOf(window);
    const QSize outerSize = window.size().grownBy(margins);
    const QPoint framePosition = rule_(outerSize);
    if (QWindow* handle = window.windowHandle()) {
        // The position of the frame, whatever the window manager takes a position for.
        handle->setFramePosition(framePosition);
    } else {
        window.move(framePosition);
    }
}

}  // namespace xolrc

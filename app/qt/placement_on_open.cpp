// Placing a dialog on opening.
#include "placement_on_open.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "frame_notice.h"

namespace xolrc {
namespace {

QMargins frameMarginsOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace

PlacementOnOpen::PlacementOnOpen(Rule rule) : rule_(std::move(rule)) {}

void PlacementOnOpen::handle(QWidget& window, const QEvent& event) {
    switch (event.type()) {
        case QEvent::Show:
            placedWith_.reset();
            place(window);
            placeWhenFramed(window);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (window.isVisible()) {
                placeWhenFramed(window);
            }
            break;
        default:
            break;
    }
}

void PlacementOnOpen::handleNative(QWidget& window, const QByteArray& eventType,
                                   const void* message) {
    if (lookQueued_ || !mayBringFrame(eventType, message)) {
        return;
    }
    // Qt reads the event after nativeEvent returns; the margins are looked at after that.
    lookQueued_ = true;
    QMetaObject::invokeMethod(
        &window,
        [this, guarded = QPointer<QWidget>(&window)] {
            lookQueued_ = false;
            if (guarded != nullptr && guarded->isVisible()) {
                placeWhenFramed(*guarded);
            }
        },
        Qt::QueuedConnection);
}

void PlacementOnOpen::placeWhenFramed(QWidget& window) {
    const QMargins margins = frameMarginsOf(window);
    // A maximised or minimised dialog's frame is the window manager's business.
    if (margins.isNull() || placedWith_ == margins || window.windowState() != Qt::WindowNoState) {
        return;
    }
    placedWith_ = margins;
    place(window);
}

void PlacementOnOpen::place(QWidget& window) const {
    const QMargins margins = frameMarginsOf(window);
    const QSize outerSize = window.size().grownBy(margins);
    const QRect frame = rule_(outerSize);
    if (frame.size() != outerSize && !frame.isEmpty()) {
        // Cut to the screen: below its layout's minimum too, so that every edge is reachable.
        const QSize client = frame.size().shrunkBy(margins);
        window.setMinimumSize(window.minimumSize().boundedTo(client));
        window.resize(client);
    }
    const QPoint framePosition = frame.topLeft();
    if (QWindow* handle = window.windowHandle()) {
        // The position of the frame, whatever the window manager takes a position for.
        handle->setFramePosition(framePosition);
    } else {
        window.move(framePosition);
    }
}

}  // namespace xolrc

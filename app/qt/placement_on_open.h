// Places a dialog by its outer frame when it opens: once as it is shown, and once more
// when the window manager has put its frame around it, since the frame's size is known
// only then. On X11 no event tells a window that its frame has come, so until it has
// (or a second has passed) the frame is looked for on a short timer.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <functional>

class QEvent;
class QWidget;

namespace xolrc {

class PlacementOnOpen {
public:
    // The top-left corner of the frame for a window of the given outer size.
    using Rule = std::function<QPoint(const QSize& outerSize)>;

    explicit PlacementOnOpen(Rule rule);

    // Called from the window's event() after its base class has handled the event,
    // so a Show comes after QDialog's own centring on the parent.
    void handle(QWidget& window, const QEvent& event);

private:
    void place(QWidget& window) const;
    // Places the window by its frame once the frame is known; true when it has been.
    bool placeOnceFramed(QWidget& window);

    Rule rule_;
    bool placedWithFrame_ = false;
    QPointer<QWidget> window_;
    QTimer frameWatch_;
    QElapsedTimer sinceShown_;
};

}  // namespace xolrc

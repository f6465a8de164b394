// Places a dialog by its outer size when it opens: once as it is shown, and once
// more when the window manager has put its frame around it, since the frame's size
// is known only then.
#pragma once

#include <QPoint>
#include <QSize>
#include <functional>

class QEvent;
class QWidget;

namespace xolrc {

class PlacementOnOpen {
public:
    // The top-left corner of the frame for a window of the given outer size.
    using Rule = std::function<QPoint(const QSize& outerSize)>;

    explicit PlacementOnOpen(Rule rule) : rule_(std::move(rule)) {}

    // Called from the window's event() after its base class has handled the event,
    // so a Show comes after QDialog's own centring on the parent.
    void handle(QWidget& window, const QEvent& event);

private:
    void place(QWidget& window) const;

    Rule rule_;
    bool placedWithFrame_ = false;
};

}  // namespace xolrc

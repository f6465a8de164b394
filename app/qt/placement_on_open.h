// Places a dialog by its outer frame when it opens: once as it is shown, and again when
// the window manager has put its frame around it, however late that is, since the frame's
// size is known only then. The frame is looked for after each window-system event that may
// bring it; no clock is involved. Once placed with a frame the dialog stays where the user
// puts it, unless the window manager changes the frame itself.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QEvent;
class QWidget;

namespace xolrc {

class PlacementOnOpen {
public:
    // The frame for a window of the given outer size: where it goes, and its size, smaller
    // where the screen has no room for the whole.
    using Rule = std::function<QRect(const QSize& outerSize)>;

    explicit PlacementOnOpen(Rule rule);

    // Called from the window's event() after its base class has handled the event,
    // so a Show comes after QDialog's own centring on the parent.
    void handle(QWidget& window, const QEvent& event);

    // Called from the window's nativeEvent() with each window-system event.
    void handleNative(QWidget& window, const QByteArray& eventType, const void* message);

private:
    void place(QWidget& window) const;
    // Places the window by its frame when its margins are known and differ from those it
    // was last placed with.
    void placeWhenFramed(QWidget& window);

    Rule rule_;
    std::optional<QMargins> placedWith_;
    bool lookQueued_ = false;
};

}  // namespace xolrc

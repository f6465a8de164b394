// Placing a dialog on opening.
#include "placement_on_open.h"

#include <QEvent>
#include <QWidget>

namespace xolrc {

void PlacementOnOpen::handle(QWidget& window, const QEvent& event) {
    switch (event.type()) {
        case QEvent::Show:
            place(window);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!placedWithFrame_ && window.isVisible() &&
                window.frameGeometry() != window.geometry()) {
                placedWithFrame_ = true;
                place(window);
            }
            break;
        default:
            break;
    }
}

void PlacementOnOpen::place(QWidget& window) const {
    window.move(rule_(window.frameGeometry().size()));  // a window's pos is its frame's
}

}  // namespace xolrc

// The window system's events that may bring a frame.
#include "frame_notice.h"

#include <xcb/xcb.h>

namespace xolrc {

bool mayBringFrame(const QByteArray& eventType, const void* message) {
    if (message == nullptr || eventType != QByteArrayLiteral("xcb_generic_event_t")) {
        return false;
    }
    // The top bit marks an event sent by another client, as window managers send
    // ConfigureNotify.
    constexpr unsigned kSentEventBit = 0x80;
    const unsigned type =
        static_cast<const xcb_generic_event_t*>(message)->response_type & ~kSentEventBit;
    return type == XCB_REPARENT_NOTIFY || type == XCB_CONFIGURE_NOTIFY ||
           type == XCB_PROPERTY_NOTIFY;
}

}  // namespace xolrc

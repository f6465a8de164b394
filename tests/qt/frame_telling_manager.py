#!/usr/bin/python3
"""A window manager that draws no frames of its own and only tells them.

Like the non-reparenting managers and compositors that draw a window's decoration
themselves, it maps each window where the window asks and tells the frame it draws around
it in _NET_FRAME_EXTENTS, without reparenting or moving the window when it does. So the
frame reaches the window by that property alone, and never with a move or a resize: a
placement that waits for a move, or for a time, misses it. Moves asked for afterwards are
honoured as ICCCM has it: with the default north-west gravity the position asked for is the
frame's, so the window goes in by the frame told; with static gravity it is the window's.

A mapped window's frame is told, and the window given the focus, only once its client sets
the property _XOLRC_TELL_FRAME on it: a test lets the frame come as late as it means, after
every move that followed the mapping, and waits for no set time.

Usage: frame_telling_manager.py
Runs until it is killed; exits 1 if another window manager runs.
"""

import sys

from Xlib import X, Xatom, Xutil, display, error

# Left, right, top, bottom: a title bar and thin borders, as most decorations have.
FRAME = [4, 4, 24, 4]


def static_gravity(window):
    """Whether the window asks for its moves to place itself rather than its frame."""
    try:
        hints = window.get_wm_normal_hints()
    except error.XError:
        return False
    return bool(hints and hints.flags & Xutil.PWinGravity and hints.win_gravity == X.StaticGravity)


def main():
    screen_display = display.Display()
    root = screen_display.screen().root
    refused = []
    root.change_attributes(
        event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask,
        onerror=lambda err, request: refused.append(err),
    )
    screen_display.sync()
    if refused:
        print("another window manager runs", file=sys.stderr)
        return 1

    atom = screen_display.intern_atom
    extents = atom("_NET_FRAME_EXTENTS")
    tell = atom("_XOLRC_TELL_FRAME")
    check = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    for window in (root, check):
        window.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    check.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, b"frame-telling")
    root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, [extents])
    screen_display.flush()

    waiting = set()  # the ids of the mapped windows whose frame is not told yet
    framed = set()  # the ids of the windows whose frame has been told
    while True:
        event = screen_display.next_event()
        if event.type == X.MapRequest:
            event.window.change_attributes(event_mask=X.PropertyChangeMask,
                                           onerror=error.CatchError())
            event.window.map()
            if event.window.id not in framed:
                waiting.add(event.window.id)
        elif event.type == X.PropertyNotify:
            if event.atom == tell and event.window.id in waiting:
                waiting.discard(event.window.id)
                framed.add(event.window.id)
                event.window.change_property(extents, Xatom.CARDINAL, 32, FRAME,
                                             onerror=error.CatchError())
                event.window.set_input_focus(X.RevertToParent, X.CurrentTime,
                                             onerror=error.CatchError())
        elif event.type == X.ConfigureRequest:
            asked = {}
            for name, bit in (("x", X.CWX), ("y", X.CWY), ("width", X.CWWidth),
                              ("height", X.CWHeight), ("border_width", X.CWBorderWidth)):
                if event.value_mask & bit:
                    asked[name] = getattr(event, name)
            if event.window.id in framed and not static_gravity(event.window):
                if "x" in asked:
                    asked["x"] += FRAME[0]
                if "y" in asked:
                    asked["y"] += FRAME[2]
            event.window.configure(onerror=error.CatchError(), **asked)
        elif event.type == X.DestroyNotify:
            waiting.discard(event.window.id)
            framed.discard(event.window.id)
        screen_display.flush()


if __name__ == "__main__":
    sys.exit(main())

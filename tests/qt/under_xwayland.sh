#!/bin/sh
# Runs a test program on X11 under Xwayland, as on a Wayland desktop: weston, with its
# headless backend, starts Xwayland for X clients and frames their windows with its own X
# window manager; the program runs on the xcb platform with DISPLAY naming Xwayland's
# display and WAYLAND_DISPLAY naming weston's socket, and with no session bus (none is
# reached and none is started for it). Weston takes an X display number nobody holds, so
# runs side by side never meet on one display; it and Xwayland end with the program.
# Usage: under_xwayland.sh PROGRAM [ARGUMENTS...]
# XOLRC_X_SCREEN gives the output's size (WIDTHxHEIGHT, a depth after it ignored;
# 1280x1024 unless set).
set -eu
runtime=$(mktemp -d)  # weston's XDG_RUNTIME_DIR, mode 0700 as it wants
compositor=""
cleanup() {
    if [ -n "$compositor" ]; then
        # A test may have paused it; it is woken so that it can end.
        kill -CONT "$compositor" 2>/dev/null || true
        kill "$compositor" 2>/dev/null || true
        wait "$compositor" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

screen=${XOLRC_X_SCREEN:-1280x1024x24}
width=${screen%%x*}
height=${screen#*x}
height=${height%%x*}
# No panel: weston's window manager tells X clients no work area (_NET_WORKAREA), so a
# window it moved below its panel would be measured against an area it was never told.
cat >"$runtime/weston.ini" <<'INI'
[shell]
panel-position=none
INI
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland \
    --config="$runtime/weston.ini" \
    --socket=wayland-xolrc --width="$width" --height="$height" --idle-time=0 \
    --log="$runtime/log" >"$runtime/out" 2>&1 &
compositor=$!

# Xwayland's display is named in weston's log once weston listens on it (Xwayland itself
# starts at the first X client). Two minutes: far longer than a loaded machine takes.
log_says_display() {
    sed -n 's/.*xserver listening on display :\([0-9][0-9]*\)$/\1/p' "$runtime/log" 2>/dev/null |
        head -n 1
}
number=""
deadline=$(($(date +%s) + 120))
while [ -z "$number" ]; do
    number=$(log_says_display)
    [ -n "$number" ] && break
    if ! kill -0 "$compositor" 2>/dev/null || [ "$(date +%s)" -gt "$deadline" ]; then
        echo "under_xwayland.sh: weston did not start Xwayland; it said:" >&2
        cat "$runtime/log" "$runtime/out" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
done

# An address libdbus connects to by no transport.
DBUS_SESSION_BUS_ADDRESS=disabled:
DISPLAY=:$number
WAYLAND_DISPLAY=wayland-xolrc
XOLRC_WINDOW_MANAGER_PID=$compositor
XOLRC_FRAME_BY_REPARENTING=1
XDG_RUNTIME_DIR=$runtime
export DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY XOLRC_WINDOW_MANAGER_PID
export XOLRC_FRAME_BY_REPARENTING XDG_RUNTIME_DIR
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"

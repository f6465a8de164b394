#!/bin/sh
# Runs a test program on a virtual X server with a window manager, so windows get
# real frames: xvfb-run starts the server, the window manager frames the windows (openbox,
# or the one --manager names), the program runs on the xcb platform and finds the window
# manager's process id in XOLRC_WINDOW_MANAGER_PID.
# Usage: under_x11_window_manager.sh [--manager MANAGER] PROGRAM [ARGUMENTS...]
set -eu
if [ -z "${XOLRC_INSIDE_X:-}" ]; then
    XOLRC_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
manager_program=openbox
if [ "${1:-}" = --manager ]; then
    manager_program=$2
    shift 2
fi
"$manager_program" >/dev/null 2>&1 &
manager=$!
# A test may have paused the window manager; it is woken so that it can end.
trap 'kill -CONT "$manager" 2>/dev/null; kill "$manager" 2>/dev/null || true' EXIT
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$manager" 2>/dev/null; then
        echo "$manager_program did not start" >&2
        exit 1
    fi
    sleep 0.1
done
XOLRC_WINDOW_MANAGER_PID=$manager QT_QPA_PLATFORM=xcb "$@"

#!/bin/sh
# Runs a test program on a virtual X server with a window manager, so windows get
# real frames: xvfb-run starts the server, the window manager frames the windows (openbox,
# or the one --manager names), the program runs on the xcb platform and finds the window
# manager's process id in XOLRC_WINDOW_MANAGER_PID.
# Usage: under_x11_window_manager.sh [--manager MANAGER] PROGRAM [ARGUMENTS...]
# XOLRC_X_SCREEN gives the screen's size and depth (1280x1024x24 unless set).
set -eu
if [ -z "${XOLRC_INSIDE_X:-}" ]; then
    XOLRC_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 ${XOLRC_X_SCREEN:-1280x1024x24}" "$0" "$@"
fi
manager_program=openbox
if [ "${1:-}" = --manager ]; then
    manager_program=$2
    shift 2
fi
manager_log=$(mktemp)
manager=""
# A test may have paused the window manager; it is woken so that it can end.
trap 'if [ -n "$manager" ]; then kill -CONT "$manager" 2>/dev/null; kill "$manager" 2>/dev/null; fi; rm -f "$manager_log"' EXIT

# Started, and started again should it end before it has taken the screen (a window manager
# that meets the server still starting up can give up at once).
starts=0
until [ -n "$manager" ] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    if [ -z "$manager" ] || ! kill -0 "$manager" 2>/dev/null; then
        starts=$((starts + 1))
        if [ "$starts" -gt 3 ]; then
            echo "$manager_program did not start on $DISPLAY; it said:" >&2
            cat "$manager_log" >&2
            exit 1
        fi
        "$manager_program" >"$manager_log" 2>&1 &
        manager=$!
        tries=0
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "$manager_program did not take the screen on $DISPLAY within 10 s; it said:" >&2
        cat "$manager_log" >&2
        exit 1
    fi
    sleep 0.1
done
XOLRC_WINDOW_MANAGER_PID=$manager QT_QPA_PLATFORM=xcb "$@"

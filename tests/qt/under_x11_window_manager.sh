#!/bin/sh
# Runs a test program on a virtual X server with a window manager, so windows get
# real frames: on_virtual_x_server.sh starts the server, the window manager frames the
# windows (openbox, or the one --manager names), the program runs on the xcb platform and
# finds the window manager's process id in XOLRC_WINDOW_MANAGER_PID. It runs with no session
# bus: none is reached and none is started for it, whatever the machine has installed.
# Usage: under_x11_window_manager.sh [--manager MANAGER] PROGRAM [ARGUMENTS...]
# XOLRC_X_SCREEN gives the screen's size and depth (1280x1024x24 unless set).
set -eu
if [ -z "${XOLRC_INSIDE_X:-}" ]; then
    XOLRC_INSIDE_X=1 exec "$(dirname "$0")/on_virtual_x_server.sh" "$0" "$@"
fi
# An address libdbus connects to by no transport.
DBUS_SESSION_BUS_ADDRESS=disabled:
export DBUS_SESSION_BUS_ADDRESS
manager_program=openbox
if [ "${1:-}" = --manager ]; then
    manager_program=$2
    shift 2
fi
manager_log=$(mktemp)
manager_ready=$(mktemp -u)
manager=""
# A test may have paused the window manager; it is woken so that it can end.
trap 'if [ -n "$manager" ]; then kill -CONT "$manager" 2>/dev/null; kill "$manager" 2>/dev/null; fi; rm -f "$manager_log" "$manager_ready"' EXIT

# Ready once it runs: openbox when it runs its start-up command, past its own start-up (the
# first window shown before that, once the screen was taken, stayed unfocused under load, its
# requests to be activated unanswered for 30 s); another manager once it has taken the screen.
manager_runs() {
    if [ "$manager_program" = openbox ]; then
        [ -e "$manager_ready" ]
    else
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
    fi
}

# Started, and started again should it end before it runs (a window manager that meets the
# server still starting up can give up at once).
starts=0
until [ -n "$manager" ] && manager_runs; do
    if [ -z "$manager" ] || ! kill -0 "$manager" 2>/dev/null; then
        starts=$((starts + 1))
        if [ "$starts" -gt 3 ]; then
            echo "$manager_program did not start on $DISPLAY; it said:" >&2
            cat "$manager_log" >&2
            exit 1
        fi
        if [ "$manager_program" = openbox ]; then
            openbox --startup "touch $manager_ready" >"$manager_log" 2>&1 &
        else
            "$manager_program" >"$manager_log" 2>&1 &
        fi
        manager=$!
        deadline=$(($(date +%s) + 60))
    fi
    if [ "$(date +%s)" -gt "$deadline" ]; then
        echo "$manager_program did not take the screen on $DISPLAY within 60 s; it said:" >&2
        cat "$manager_log" >&2
        exit 1
    fi
    sleep 0.1
done
XOLRC_WINDOW_MANAGER_PID=$manager QT_QPA_PLATFORM=xcb "$@"

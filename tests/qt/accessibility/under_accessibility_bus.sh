#!/bin/sh
# Runs a command where a screen reader would find the tool: a session bus of its own (which
# starts the accessibility bus and registry on demand), a virtual X server, and Qt told to
# publish its accessibility tree. With XOLRC_WINDOW_MANAGER=1, openbox manages the windows
# too, so that the window has the keyboard focus for typed keys; without openbox that fails.
# The runtime folder is one of its own too: the accessibility bus's socket lies there, and
# without one it lies at ~/.cache/at-spi/bus for every run of the user's, where a second
# run side by side takes it over and the first one's windows land in the other's tree.
# Usage: under_accessibility_bus.sh COMMAND [ARGUMENTS...]
set -eu
if [ -z "${XOLRC_INSIDE_BUS:-}" ]; then
    runtime=$(mktemp -d)
    trap 'rm -rf "$runtime"' EXIT
    status=0
    XOLRC_INSIDE_BUS=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- \
        "$(dirname "$0")/../on_virtual_x_server.sh" "$0" "$@" || status=$?
    exit "$status"
fi
if [ "${XOLRC_WINDOW_MANAGER:-}" = 1 ]; then
    # Ready once it runs its start-up command, past its own start-up: a window shown before
    # can stay without the focus.
    ready=$(mktemp -u)
    openbox --startup "touch $ready" >/dev/null 2>&1 &
    manager=$!
    trap 'kill "$manager" 2>/dev/null || true; rm -f "$ready"' EXIT
    deadline=$(($(date +%s) + 60))
    until [ -e "$ready" ]; do
        if ! kill -0 "$manager" 2>/dev/null || [ "$(date +%s)" -gt "$deadline" ]; then
            echo "openbox did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
fi
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"

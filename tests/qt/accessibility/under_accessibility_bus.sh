#!/bin/sh
# Runs a command where a screen reader would find the tool: a session bus of its own (which
# starts the accessibility bus and registry on demand), a virtual X server, and Qt told to
# publish its accessibility tree. Usage: under_accessibility_bus.sh COMMAND [ARGUMENTS...]
set -eu
if [ -z "${XOLRC_INSIDE_BUS:-}" ]; then
    XOLRC_INSIDE_BUS=1 exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec "$@"

#!/bin/sh
# Runs a command on a virtual X server of its own (one screen, 1280x1024 at 24 bits unless
# XOLRC_X_SCREEN says otherwise), DISPLAY naming it; the server ends with the command. The
# server takes a display number nobody holds and tells it (-displayfd), so runs side by side
# never meet on one display: xvfb-run -a chooses a free number first and starts the server on
# it after, and two runs can choose the same number.
# Usage: on_virtual_x_server.sh COMMAND [ARGUMENTS...]
set -eu
folder=$(mktemp -d)
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 "${XOLRC_X_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$folder/display" >"$folder/log" 2>&1 &
server=$!
# The number comes once the server takes connections; an end of file if it fails first.
number=""
read -r number <"$folder/display" || true
if [ -z "$number" ]; then
    echo "on_virtual_x_server.sh: Xvfb did not start; it said:" >&2
    cat "$folder/log" >&2
    exit 1
fi
DISPLAY=:$number
export DISPLAY
status=0
"$@" || status=$?
exit "$status"

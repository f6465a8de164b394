#!/bin/sh
# Runs a program while every core of the machine is busy: one busy loop a core, started
# before the program and ended when it ends, on every path.
# Usage: while_every_core_is_busy.sh PROGRAM [ARGUMENTS...]
set -eu
cores=$(nproc)
loops=""
stop_loops() {
    for loop in $loops; do
        kill "$loop" 2>/dev/null || true
    done
    for loop in $loops; do
        wait "$loop" 2>/dev/null || true
    done
}
trap stop_loops EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
count=0
while [ "$count" -lt "$cores" ]; do
    # Each loop also ends by itself once this script is gone, however it ended.
    sh -c 'while kill -0 "$1" 2>/dev/null; do :; done' busy-loop "$$" &
    loops="$loops $!"
    count=$((count + 1))
done
status=0
"$@" || status=$?
exit "$status"

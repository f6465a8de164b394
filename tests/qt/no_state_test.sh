#!/bin/sh
# The real window keeps no state: started with an empty HOME, and again with HOME and
# XDG_CONFIG_HOME unset, it saves a run program twice through its save dialog (the second
# time the dialog offers the path of the first) and is closed; nothing else is written
# under HOME, no settings file of Qt's (QtProject.conf) is looked for in any real folder,
# and nothing is created, written or removed under HOME or /.config (the system calls are
# read with strace). Run on X11 with a window manager:
#   under_x11_window_manager.sh no_state_test.sh XOLRC
set -eu
xolrc=$1
case $xolrc in
    /*) ;;
    *) xolrc=$(pwd)/$xolrc ;;  # the window starts in another folder
esac
for tool in strace xdotool; do
    command -v "$tool" >/dev/null || {
        echo "no_state_test.sh: $tool is missing; scripts/install-deps.sh linux installs it" >&2
        exit 1
    }
done
work=$(mktemp -d)
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL ($case_name): $*" >&2
    exit 1
}

# Waits up to a minute for a condition (a shell command) to hold.
wait_for() {
    tries=0
    until eval "$1"; do
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || fail "timed out waiting for: $1"
        sleep 0.1
    done
}

# The window with the given title, once it is there.
window_named() {
    timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# One run of the window: HOME as the case sets it. $1: the case's name; $2: HOME or "unset".
run_case() {
    case_name=$1
    home=$2
    out=$work/$case_name-out
    trace=$work/$case_name-trace
    mkdir -p "$out" "$work/$case_name-runtime"
    chmod 700 "$work/$case_name-runtime"
    if [ "$home" = unset ]; then
        set -- env -u HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME
    else
        mkdir -p "$home"
        set -- env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$home"
    fi
    # Started in the empty output folder, where the save dialog opens: the name typed there
    # completes to nothing, so no completion list can take the Enter meant for the dialog.
    (cd "$out" && exec "$@" XDG_RUNTIME_DIR="$work/$case_name-runtime" \
        strace -f -qq -e trace=%file -o "$trace" "$xolrc") &
    pid=$!

    main=$(window_named "XOL Run Create - by Yastrel")
    [ -n "$main" ] || fail "the window did not open"
    xdotool windowactivate --sync "$main"
    xdotool type --delay 20 "NOTEPAD"
    xdotool key Tab Tab space
    dialog=$(window_named "Save As")
    [ -n "$dialog" ] || fail "the save dialog did not open"
    # Keys go to the dialog only once it is the active window (on a busy machine it is
    # mapped well before); then its name field has the focus.
    wait_for "[ \"\$(xdotool getactivewindow)\" = '$dialog' ]"
    xdotool type --delay 20 "first"
    xdotool key Return
    wait_for "[ -s '$out/first.RUN' ]"

    # Again: the dialog offers the path just used, and Enter takes it.
    rm "$out/first.RUN"
    wait_for "[ \"\$(xdotool getactivewindow)\" = '$main' ]"
    xdotool key space
    dialog=$(window_named "Save As")
    [ -n "$dialog" ] || fail "the save dialog did not open a second time"
    wait_for "[ \"\$(xdotool getactivewindow)\" = '$dialog' ]"
    xdotool key Return
    wait_for "[ -s '$out/first.RUN' ]"

    wait_for "[ \"\$(xdotool getactivewindow)\" = '$main' ]"
    xdotool key alt+F4
    wait_for "! kill -0 $pid 2>/dev/null"
    wait "$pid" || fail "the window did not end with exit code 0"
    pid=""

    [ "$(ls -A "$out")" = "first.RUN" ] || fail "the output folder holds $(ls -A "$out")"
    if [ "$home" != unset ]; then
        left=$(find "$home" -mindepth 1)
        [ -z "$left" ] || fail "written under HOME: $left"
    fi
    # Qt's settings are looked for beneath /dev/null only, where no file can be.
    looked=$(grep -F 'QtProject.conf' "$trace" | grep -v -F '"/dev/null/QtProject.conf"' || true)
    [ -z "$looked" ] || fail "QtProject.conf looked for in a folder: $looked"
    # Nothing created, written, renamed or removed under HOME or /.config.
    places='"/+\.config'
    if [ "$home" != unset ]; then places="$places|\"$home"; fi
    changes=$(grep -E "($places)" "$trace" |
        grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|^[0-9]+ +(mkdir|rmdir|rename|unlink|link|symlink|creat|truncate|chmod|chown|utime)' ||
        true)
    [ -z "$changes" ] || fail "changes attempted: $changes"
    echo "ok ($case_name): one file written, nothing else"
}

case_name=setup
run_case empty-home "$work/home"
run_case home-unset unset

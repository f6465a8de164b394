#!/bin/sh
# The real window keeps no state: started with an empty HOME, and again with HOME and
# XDG_CONFIG_HOME unset, it saves a run program twice through its save dialog (the second
# time the dialog offers the path of the first) and is closed; nothing else is written
# under HOME, no settings file of Qt's (QtProject.conf) is looked for in any real folder,
# and nothing is created, written or removed under HOME or /.config (the system calls are
# read with strace). With no session bus it starts no program (no dbus-launch to start a
# bus of its own, where dbus-x11 is installed or not), and nothing it started outlives it.
# Fontconfig's cache, which the system's font library keeps for every program and writes
# under HOME when the system's cache is stale, is not the tool's. Run on X11 with a window
# manager:
#   under_x11_window_manager.sh no_state_test.sh XOLRC
# With XOLRC_NO_KEYBOARD=1 (under Xwayland on a compositor with no seat, where no key reaches
# a window) each run only starts the window and closes it as its window manager would, by
# WM_DELETE_WINDOW: what it starts, writes and leaves behind with no session bus.
set -eu
keyboard=yes
if [ "${XOLRC_NO_KEYBOARD:-}" = 1 ]; then keyboard=no; fi
xolrc=$1
case $xolrc in
    /*) ;;
    *) xolrc=$(pwd)/$xolrc ;;  # the window starts in another folder
esac
for tool in strace xdotool flock; do
    command -v "$tool" >/dev/null || {
        echo "no_state_test.sh: $tool is missing; scripts/install-deps.sh linux installs it" >&2
        exit 1
    }
done
work=$(mktemp -d)
pid=""
# The processes strace follows: the window and whatever it started.
traced() {
    [ -n "$pid" ] || return 0
    for status in /proc/[0-9]*/status; do
        if grep -qx "TracerPid:[[:space:]]*$pid" "$status" 2>/dev/null; then
            traced_pid=${status#/proc/}
            echo "${traced_pid%/status}"
        fi
    done
}
cleanup() {
    if [ -n "$pid" ]; then
        for left_pid in $(traced); do kill "$left_pid" 2>/dev/null || true; done
        kill "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
fail() {
    echo "FAIL ($case_name): $*" >&2
    describe_window >&2
    exit 1
}

# What the window was doing when a step failed: which window was active and had the
# keyboard, the windows on the screen, where the window's threads waited, and the last files
# it touched.
describe_window() {
    [ -n "${window_pid:-}" ] && kill -0 "$window_pid" 2>/dev/null || return 0
    echo "active window $(xdotool getactivewindow 2>/dev/null), keyboard focus $(xdotool getwindowfocus 2>/dev/null), main window ${main:-none}"
    for shown in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "shown: $shown $(xdotool getwindowname "$shown" 2>/dev/null)"
    done
    for task in /proc/"$window_pid"/task/*; do
        echo "thread ${task##*/} ($(cat "$task/comm" 2>/dev/null)) waits in $(cat "$task/wchan" 2>/dev/null)"
    done
    echo "last files touched:"
    tail -n 8 "$trace" 2>/dev/null || true
}

# Waits for a condition (a shell command) to hold, up to two minutes: far longer than a
# loaded machine takes, and the wait ends as soon as it holds.
wait_for() {
    deadline=$(($(date +%s) + 120))
    until eval "$1"; do
        [ "$(date +%s)" -le "$deadline" ] || fail "timed out waiting for: $1"
        sleep 0.1
    done
}

# The lines of a trace that touch no file of fontconfig's cache under HOME (.cache, made
# for it, included, and the older ~/.fontconfig that Debian's configuration still names).
not_fontconfig_cache() {
    if [ "$home" = unset ]; then
        cat
    else
        grep -v -F -e "\"$home/.cache/fontconfig" -e "\"$home/.cache\"" -e "\"$home/.cache/\"" \
            -e "\"$home/.fontconfig"
    fi
}

# Whether the window has ended saving the file: it writes the template, closes the file and
# opens it again to fill it in, so a file that is there may still be in work (removed then,
# the window rightly says it cannot open it). The program's name, written last, stands in
# place of its 40-letter placeholder, and the window holds the file no more.
saved() {
    [ -s "$1" ] && ! grep -q PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP "$1" &&
        flock -n -s "$1" true
}

# The window with the given title, once it is there.
window_named() {
    timeout 120 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# Types into the window, saves a run program twice through its save dialog (the second time
# the dialog offers the path of the first) and closes it with Alt+F4.
save_twice_and_close() {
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
    wait_for "saved '$out/first.RUN'"

    # Again: the dialog offers the path just used, and Enter takes it.
    rm "$out/first.RUN"
    wait_for "[ \"\$(xdotool getactivewindow)\" = '$main' ]"
    xdotool key space
    dialog=$(window_named "Save As")
    [ -n "$dialog" ] || fail "the save dialog did not open a second time"
    wait_for "[ \"\$(xdotool getactivewindow)\" = '$dialog' ]"
    xdotool key Return
    wait_for "saved '$out/first.RUN'"

    wait_for "[ \"\$(xdotool getactivewindow)\" = '$main' ]"
    xdotool key alt+F4
}

# Closes the window as a window manager's close button does: WM_DELETE_WINDOW, sent with the
# system's Python and python3-xlib.
close_window() {
    /usr/bin/python3 - "$1" <<'PYTHON' || fail "WM_DELETE_WINDOW could not be sent"
import sys
from Xlib import X, display, protocol
screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1]))
protocols = screen.intern_atom("WM_PROTOCOLS")
delete = screen.intern_atom("WM_DELETE_WINDOW")
window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                               data=(32, [delete, X.CurrentTime, 0, 0, 0])))
screen.sync()
PYTHON
}

# One run of the window: HOME as the case sets it. $1: the case's name; $2: HOME or "unset";
# $3, if given: the fontconfig configuration file to run with.
run_case() {
    case_name=$1
    home=$2
    window_pid=""
    fonts=${3:-}
    out=$work/$case_name-out
    trace=$work/$case_name-trace
    mkdir -p "$out" "$work/$case_name-runtime"
    chmod 700 "$work/$case_name-runtime"
    # No session bus: none named, and none in the runtime folder.
    if [ "$home" = unset ]; then
        set -- env -u HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
            -u DBUS_SESSION_BUS_ADDRESS
    else
        mkdir -p "$home"
        set -- env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME \
            -u DBUS_SESSION_BUS_ADDRESS HOME="$home"
    fi
    if [ -n "$fonts" ]; then set -- "$@" FONTCONFIG_FILE="$fonts"; fi
    # Started in the empty output folder, where the save dialog opens: the name typed there
    # completes to nothing, so no completion list can take the Enter meant for the dialog.
    (cd "$out" && exec "$@" XDG_RUNTIME_DIR="$work/$case_name-runtime" \
        strace -f -qq -e trace=%file -o "$trace" "$xolrc") &
    pid=$!

    main=$(window_named "XOL Run Create - by Yastrel")
    [ -n "$main" ] || fail "the window did not open"
    # The window's own process: strace's first line is its start.
    window_pid=$(head -n 1 "$trace" | cut -d ' ' -f 1)
    [ -n "$window_pid" ] || fail "strace names no process"
    if [ "$keyboard" = no ]; then
        close_window "$main"
    else
        save_twice_and_close
    fi
    wait_for "! kill -0 $window_pid 2>/dev/null"
    # strace ends once the last process it follows has ended: any still there outlive the
    # window.
    left=""
    for left_pid in $(traced); do
        left="$left
$left_pid: $(tr '\0' ' ' <"/proc/$left_pid/cmdline" 2>/dev/null || true)"
    done
    [ -z "$left" ] || fail "still running after the window ended:$left"
    wait "$pid" || fail "the window did not end with exit code 0"
    pid=""

    # No program started: the only one run is the window itself.
    started=$(grep -E '^[0-9]+ +execve\(' "$trace" | tail -n +2 || true)
    [ -z "$started" ] || fail "programs started: $started"

    if [ "$keyboard" = yes ]; then
        [ "$(ls -A "$out")" = "first.RUN" ] || fail "the output folder holds $(ls -A "$out")"
    else
        [ -z "$(ls -A "$out")" ] || fail "the output folder holds $(ls -A "$out")"
    fi
    if [ "$home" != unset ]; then
        left=$(find "$home" -mindepth 1 | grep -v -x -F "$home/.cache" |
            grep -v -E "^$home/(\.cache/fontconfig|\.fontconfig)(/|\$)" || true)
        [ -z "$left" ] || fail "written under HOME: $left"
    fi
    # Qt's settings are looked for beneath /dev/null only, where no file can be.
    looked=$(grep -F 'QtProject.conf' "$trace" | grep -v -F '"/dev/null/QtProject.conf"' || true)
    [ -z "$looked" ] || fail "QtProject.conf looked for in a folder: $looked"
    # Nothing created, written, renamed or removed under HOME or /.config.
    places='"/+\.config'
    if [ "$home" != unset ]; then places="$places|\"$home"; fi
    changes=$(grep -E "($places)" "$trace" |
        grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|^[0-9]+ +(mkdir|rmdir|rename|unlink|link|symlink|creat|truncate|chmod|chown|utime)' |
        not_fontconfig_cache || true)
    [ -z "$changes" ] || fail "changes attempted: $changes"
    if [ "$keyboard" = yes ]; then
        echo "ok ($case_name): one file written, nothing else"
    else
        echo "ok ($case_name): started and closed, nothing written"
    fi
}

case_name=setup
run_case empty-home "$work/home"
run_case home-unset unset

# Fontconfig as where the system's font cache is stale: fonts it has no cache for, and a cache
# folder under HOME only, so that it writes its cache there; the window's own writes are
# still none.
mkdir "$work/fonts"
fc-list --format '%{file}\n' | head -n 3 | while read -r font; do ln -s "$font" "$work/fonts/"; done
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$work/fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
run_case stale-font-cache "$work/stale-home" "$work/fonts.conf"
[ -d "$work/stale-home/.cache/fontconfig" ] || fail "fontconfig wrote no cache under HOME"

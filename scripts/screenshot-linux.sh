#!/usr/bin/env bash
# Takes docs/screenshot-linux.png: the real xolrc window on a virtual X server (xcb),
# captured with ImageMagick once the window is mapped, cropped to the window and its
# frame. Checks on the way that the X11 caption and icon name read as designed.
# Usage: scripts/screenshot-linux.sh [path/to/xolrc] [output.png]
# Needs: xvfb (xvfb-run), x11-utils (xwininfo, xprop), imagemagick (import); with
# openbox installed the window gets a frame with its title bar, without it none.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$repo/build/linux/app/qt/xolrc}")
output=$(realpath -m "${2:-$repo/docs/screenshot-linux.png}")
caption="XOL Run Create - by Yastrel"
title="XOL Run Create"

if [[ ! -x $program ]]; then
    echo "screenshot-linux: no program at $program (build it first)" >&2
    exit 1
fi
for tool in xvfb-run xwininfo xprop import; do
    if ! command -v "$tool" >/dev/null; then
        echo "screenshot-linux: $tool is missing (apt-get install xvfb x11-utils imagemagick)" >&2
        exit 1
    fi
done

# Re-run inside a fresh virtual X server on a free display number.
if [[ -z ${XOLRC_SCREENSHOT_INSIDE_X:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" \
        env XOLRC_SCREENSHOT_INSIDE_X=1 "$0" "$program" "$output"
fi

pids=()
trap 'for started in "${pids[@]}"; do kill "$started" 2>/dev/null || true; done' EXIT

if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=("$!")
    for _ in $(seq 1 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
fi

QT_QPA_PLATFORM=xcb "$program" &
pids+=("$!")

# Wait until the window is mapped, then a moment for its first paint.
info=""
for _ in $(seq 1 100); do
    if info=$(xwininfo -name "$caption" 2>/dev/null) && grep -q "Map State: IsViewable" <<<"$info"; then
        break
    fi
    info=""
    sleep 0.1
done
if [[ -z $info ]]; then
    echo "screenshot-linux: the window \"$caption\" did not appear" >&2
    exit 1
fi
sleep 1
info=$(xwininfo -name "$caption")

field() { sed -n "s/^ *$1: *\(-\?[0-9]\+\).*/\1/p" <<<"$info"; }
left=$(field "Absolute upper-left X")
top=$(field "Absolute upper-left Y")
width=$(field "Width")
height=$(field "Height")
window_id=$(sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]\+\).*/\1/p' <<<"$info")

property() { xprop -id "$window_id" "$1" | sed -n 's/^[^=]*= //p'; }
name=$(property _NET_WM_NAME)
icon_name=$(property _NET_WM_ICON_NAME)
if [[ $name != "\"$caption\"" || $icon_name != "\"$title\"" ]]; then
    echo "screenshot-linux: caption $name and icon name $icon_name are not as designed" >&2
    exit 1
fi

# The frame a window manager put around it, "left, right, top, bottom".
extents=$(property _NET_FRAME_EXTENTS)
IFS=', ' read -r frame_left frame_right frame_top frame_bottom <<<"${extents:-0, 0, 0, 0}"
left=$((left - frame_left))
top=$((top - frame_top))
width=$((width + frame_left + frame_right))
height=$((height + frame_top + frame_bottom))
echo "window ${width}x${height} at ${left},${top} (frame included), caption $name"

mkdir -p "$(dirname "$output")"
import -window root -crop "${width}x${height}+${left}+${top}" +repage "$output"
echo "wrote $output"

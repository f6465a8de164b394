#!/bin/sh
# Renders the window's own icon from the one source picture xolrc.svg: xolrc.png (32x32, at most
# 256 colours in a palette, binary transparency; the Qt window's icon) and xolrc.ico (the same
# picture as the Windows exe's one 8-bit icon). Both are checked in, so that a build needs
# neither tool; a test renders them again and compares.
# Usage: render_small_icons.sh [output-folder]   (needs rsvg-convert, ImageMagick, python3)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rsvg-convert -w 32 -h 32 -o "$work/rendered.png" "$here/xolrc.svg"
# Transparency in or out, colours into one palette, no time or name chunks in the file.
convert "$work/rendered.png" -channel A -threshold 50% +channel -colors 256 -strip \
  -define png:exclude-chunks=date,time "PNG8:$out/xolrc.png"
python3 "$here/make_ico.py" "$out/xolrc.png" "$out/xolrc.ico"

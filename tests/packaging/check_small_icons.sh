#!/bin/sh
# The checked-in small icons are the source picture's: xolrc.png is what render_small_icons.sh
# makes of xolrc.svg with the tools installed here, and xolrc.ico is make_ico.py's icon of that
# very PNG, byte for byte. The tools of each Debian release draw the anti-aliased edges a few
# levels apart and order the palette their own way, so the PNG is compared by its pixels: the
# same size, a palette, the same pixels transparent, and every colour within 10% of the
# rendered one (the releases differ by under 8%; a changed colour or shape differs by more).
# Usage: check_small_icons.sh ICON-FOLDER   (needs rsvg-convert, ImageMagick, python3)
set -eu
icons=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh "$icons/render_small_icons.sh" "$work"

status=0
fail() { echo "$*"; status=1; }
checked_in=$icons/xolrc.png rendered=$work/xolrc.png
[ "$(identify -format '%w %h' "$checked_in")" = "32 32" ] || fail "$checked_in is not 32x32"
# PNG's colour type, in IHDR: 3 is a palette.
[ "$(od -An -tu1 -j25 -N1 "$checked_in" | tr -d ' ')" = 3 ] || fail "$checked_in has no palette"
# compare prints how many pixels differ (ImageMagick 7 adds the normalised figure in
# brackets: "0 (0)"); its exit code only says whether any do.
differing() {
  set -- "$(compare "$@" "$checked_in" "$rendered" null: 2>&1 || true)"
  echo "${1%% *}"
}
transparent=$(differing -channel alpha -metric AE)
[ "$transparent" = 0 ] || fail "$checked_in: $transparent pixels transparent in one, not the other, of it and xolrc.svg's rendering"
coloured=$(differing -metric AE -fuzz 10%)
[ "$coloured" = 0 ] || fail "$checked_in: $coloured pixels differ by over 10% from xolrc.svg's rendering"
python3 "$icons/make_ico.py" "$checked_in" "$work/from-checked-in.ico"
cmp "$work/from-checked-in.ico" "$icons/xolrc.ico" || fail "$icons/xolrc.ico is not make_ico.py's icon of $checked_in"
[ "$status" -eq 0 ] && echo "xolrc.png and xolrc.ico are xolrc.svg's rendering"
exit "$status"

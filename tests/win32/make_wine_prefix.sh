#!/bin/sh
# Makes a Wine prefix for the window tests that need another screen or other fonts: a copy of
# the build's prefix (made first when it is not there) with LogPixels set, and optionally
# without the "MS Sans Serif" fonts, so the window meets a face wider than its design.
# Usage: make_wine_prefix.sh <wine-run> <new prefix> <dpi> [--without-ms-sans-serif]
set -eu
wine_run=$1
prefix=$2
dpi=$3
without_ms_sans_serif=${4:-}

# The build's prefix, ready; its path is the one the wrapper uses.
"$wine_run" cmd.exe /c exit 0 >/dev/null 2>&1
base=$(sed -n 's/^export WINEPREFIX="\${XOLRC_WINEPREFIX:-\(.*\)}"$/\1/p' "$wine_run")
[ -f "$base/.xolrc-ready" ] || { echo "make_wine_prefix: no ready prefix at $base" >&2; exit 1; }

# The server writes the registry files whole (a new file renamed over the old), so a copy
# taken while it runs is a sound prefix.
rm -rf "$prefix"
cp -a "$base" "$prefix"
if [ "$without_ms_sans_serif" = --without-ms-sans-serif ]; then
  rm -f "$prefix"/drive_c/windows/Fonts/sserif*.fon "$prefix"/drive_c/windows/Fonts/ms_sans_serif.ttf
fi
# The prefix's own server keeps the value and writes it out when it ends.
XOLRC_WINEPREFIX=$prefix "$wine_run" reg.exe add 'HKCU\Control Panel\Desktop' /v LogPixels \
  /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1

#!/bin/sh
# Makes a Wine prefix for the window tests that need another screen, other fonts or another
# locale: a copy of the build's prefix of the run's arch (made first when it is not there) with
# LogPixels set, and optionally without the "MS Sans Serif" fonts, so the window meets a face
# wider than its design. The copy's name is the one the tests give the runner in
# XOLRC_WINEPREFIX, which finds it beside the arch's prefix.
# Usage: make_wine_prefix.sh <wine-run> <prefix name> <dpi> [--without-ms-sans-serif]
set -eu
wine_run=$1
name=$2
dpi=$3
without_ms_sans_serif=${4:-}

# The build's prefix, ready, at the Windows version the run asks for.
env -u XOLRC_WINEPREFIX "$wine_run" cmd.exe /c exit 0 >/dev/null 2>&1
base=$(env -u XOLRC_WINEPREFIX "$wine_run" --prefix)
prefix=$(XOLRC_WINEPREFIX=$name "$wine_run" --prefix)
[ -f "$base/.xolrc-ready" ] || { echo "make_wine_prefix: no ready prefix at $base" >&2; exit 1; }

# The server writes the registry files whole (a new file renamed over the old), so a copy
# taken while it runs is a sound prefix. A server still running in an old copy would write
# its registry into the new one: it ends first.
if [ -d "$prefix" ]; then WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; fi
rm -rf "$prefix"
# The tests running in the build's prefix meanwhile make and remove files of their own (their
# temporary folders): one that is gone before cp reaches it is no part of the prefix, and
# cp's complaint about it alone is no failure. What of theirs was copied goes.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
if ! LC_ALL=C cp -a "$base" "$prefix" 2>"$errors" &&
  grep -v 'No such file or directory$' "$errors" | grep -q .; then
  cat "$errors" >&2
  exit 1
fi
rm -rf "$prefix"/drive_c/users/*/Temp/*
if [ "$without_ms_sans_serif" = --without-ms-sans-serif ]; then
  rm -f "$prefix"/drive_c/windows/Fonts/sserif*.fon "$prefix"/drive_c/windows/Fonts/ms_sans_serif.ttf
fi
# The prefix's own server keeps the value and writes it out when it ends.
XOLRC_WINEPREFIX=$name "$wine_run" reg.exe add 'HKCU\Control Panel\Desktop' /v LogPixels \
  /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1

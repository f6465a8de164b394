#!/bin/bash
# The Wine prefix the installer's tests start from, made once for a run of the suite and
# copied for each test: a copy is as fresh as a prefix just made, in a fraction of the time
# (wineboot and its services take most of a silent test's seconds).
#
# Sourced by installer_lifecycle.sh; run by the suite's fixture to make or remove the prefix:
#   installer_prefix.sh make|remove FOLDER
# FOLDER holds one prefix per architecture and Windows version, so runs of the suite in
# other prefixes or as other versions can share a build folder, even side by side.
#
# The architecture is WINEARCH's, else that of the prefix WINEPREFIX names, else win32; the
# Windows version is XOLRC_WINDOWS_VERSION's (winecfg -v), else Wine's default.

installer_prefix_arch() {
  local arch=${WINEARCH:-}
  if [ -z "$arch" ] && [ -f "${WINEPREFIX:-/nonexistent}/system.reg" ]; then
    arch=$(sed -n 's/^#arch=//p' "$WINEPREFIX/system.reg")
  fi
  echo "${arch:-win32}"
}

# The prefix for this architecture and version in FOLDER.
installer_prefix_in() {
  echo "$1/$(installer_prefix_arch)-${XOLRC_WINDOWS_VERSION:-default}"
}

# Makes a fresh prefix at PATH (absent before): booted, set to the Windows version, with no
# window manager (unmanaged windows close at once instead of after a wait), and every Wine
# process of it ended. What Wine says stays hidden unless the prefix cannot be made.
make_installer_prefix() {
  local path=$1 arch log
  arch=$(installer_prefix_arch)
  log=$(mktemp)
  (
    export WINEPREFIX=$path WINEARCH=$arch
    wineboot -i >"$log" 2>&1 || { echo "wineboot -i failed ($?)"; exit 1; }
    if [ -n "${XOLRC_WINDOWS_VERSION:-}" ]; then
      local version=$XOLRC_WINDOWS_VERSION
      # A 64-bit Wine offers XP only as XP x64.
      [ "$WINEARCH" = win64 ] && [ "$version" = winxp ] && version=winxp64
      wine winecfg -v "$version" >>"$log" 2>&1 || { echo "winecfg -v $version failed"; exit 1; }
    fi
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 ||
      { echo "the X11 driver's setting could not be written"; exit 1; }
    timeout 120 wineserver -w || { echo "Wine processes still running after 120 s"; exit 1; }
  ) >"$log.why" || {
    echo "making the prefix $path: $(cat "$log.why"): $(tail -c 4000 "$log")" >&2
    rm -f "$log" "$log.why"
    return 1
  }
  rm -f "$log" "$log.why"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  [ "$#" -eq 2 ] || { echo "usage: $0 make|remove FOLDER" >&2; exit 64; }
  # No Mono or Gecko prompts, and no menu entries on the host for the installer's shortcuts.
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset DISPLAY WAYLAND_DISPLAY
  prefix=$(installer_prefix_in "$2")
  case $1 in
    make)
      # Made beside its place and moved in whole: a test never copies half a prefix.
      rm -rf "$prefix" "$prefix.making"
      mkdir -p "$2"
      make_installer_prefix "$prefix.making"
      mv "$prefix.making" "$prefix"
      ;;
    remove) rm -rf "$prefix" "$prefix.making" ;;
    *) echo "usage: $0 make|remove FOLDER" >&2; exit 64 ;;
  esac
fi

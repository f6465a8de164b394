#!/usr/bin/env bash
# Builds the 32-bit Windows build (MinGW-w64, preset windows-i686) and runs its whole suite
# under Wine on a virtual X server: the core, app and CLI tests, the Win32 file layer, the
# window driven from another process, the executables' imports and resources, and the
# run programs of the Linux and the Windows CLI compared byte for byte. Installs what is
# missing on Debian 12 first (as root, or with sudo). Non-interactive.
# Usage: scripts/test-windows.sh [path/to/linux/xolrc-cli] [--screenshot]
#   Without a Linux CLI, build/linux/cli/xolrc-cli is used, or one is built in build/h-linux.
#   --screenshot also writes docs/screenshot-wine.png, docs/screenshot-wine-refusal.png (a
#   refused letter's tip) and docs/screenshot-wine-144dpi.png (the window at 144 dpi).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

linux_cli=""
screenshot=false
for argument in "$@"; do
  case "$argument" in
    --screenshot) screenshot=true ;;
    -*) echo "usage: $0 [path/to/linux/xolrc-cli] [--screenshot]" >&2; exit 64 ;;
    *) linux_cli=$argument ;;
  esac
done

build=build/windows-i686
jobs=$(nproc)
step() { printf '\n==== %s ====\n' "$*"; }

# --- What the build and the tests need ------------------------------------------------------
scripts/install-deps.sh windows

started=$(date +%s)

# --- The Linux CLI the Windows one is compared with ------------------------------------------
if [ -z "$linux_cli" ]; then
  if [ -x build/linux/cli/xolrc-cli ]; then
    linux_cli=build/linux/cli/xolrc-cli
  else
    step "Building the Linux xolrc-cli (build/h-linux)"
    cmake -S . -B build/h-linux -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DXOLRC_BUILD_QT=OFF -DBUILD_TESTING=OFF
    cmake --build build/h-linux --target xolrc-cli -j "$jobs"
    linux_cli=build/h-linux/cli/xolrc-cli
  fi
fi
linux_cli=$(realpath "$linux_cli")

# --- Cross build ------------------------------------------------------------------------------
step "Building the windows-i686 preset"
werror=OFF
if [ "${CI:-}" = true ]; then werror=ON; fi
cmake --preset windows-i686 -DXOLRC_WERROR="$werror" -DXOLRC_LINUX_CLI="$linux_cli"
cmake --build --preset windows-i686 -j "$jobs"

# --- Wine and a virtual X server, stopped on every way out -------------------------------------
export WINEPREFIX="$repo/$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko install prompts
export WINEARCH=win32
xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "Starting Xvfb and a fresh Wine prefix"
display=""
for number in $(seq 90 150); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
    display=$number
    break
  fi
done
[ -n "$display" ] || { echo "test-windows: no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "test-windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

# One prefix per run, made by the emulator wrapper the toolchain wrote; the persistent
# server keeps each program's start fast and its streams its own.
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
"$build/wine-run" cmd.exe /c exit 0
wineserver -p 2>/dev/null || true

step "Running the suite under Wine"
suite_started=$(date +%s)
ctest --preset windows-i686 -j "$jobs"
suite_seconds=$(($(date +%s) - suite_started))

# Shows the window through the pose program and takes what it reports from the screen.
# Usage: take_screenshot <png> <Wine prefix> [--refusal]
take_screenshot() {
  local png=$1 prefix=$2
  shift 2
  local work
  work=$(mktemp -d)
  XOLRC_WINEPREFIX=$prefix "$build/wine-run" "$build/tests/win32/xolrc_window_pose.exe" "$@" \
    "$work/ready" "$work/done" &
  local pose_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$work/ready" ] && break
    sleep 0.1
  done
  read -r left top width height <"$work/ready"
  mkdir -p docs
  import -window root -crop "${width}x${height}+${left}+${top}" +repage "$png"
  touch "$work/done"
  wait "$pose_pid"
  rm -rf "$work"
}

if $screenshot; then
  step "Taking docs/screenshot-wine.png, -wine-144dpi.png and -wine-refusal.png"
  take_screenshot docs/screenshot-wine.png "$WINEPREFIX"
  take_screenshot docs/screenshot-wine-refusal.png "$WINEPREFIX" --refusal
  # The suite made the 144-dpi prefix.
  take_screenshot docs/screenshot-wine-144dpi.png "$repo/$build/wineprefix-144dpi"
fi

size=$(stat -c %s "$build/app/win32/XOLRC.exe")
step "Windows suite passed: XOLRC.exe $size bytes; suite ${suite_seconds}s, all $(($(date +%s) - started))s"

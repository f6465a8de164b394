#!/usr/bin/env bash
# Builds the 32-bit Windows build (MinGW-w64, preset windows-i686) and runs its suites under
# Wine on a virtual X server: the core, app and CLI tests, the Win32 file layer, the window
# driven from another process, the executables' imports and resources, and the run programs
# of the Linux and the Windows CLI compared byte for byte. Installs what is missing on
# Debian 12 first (as root, or with sudo). Non-interactive.
# Where and as what they run, each prefix made afresh once per run:
#   - a 32-bit Windows: the whole suite as Windows 10, and the tests the Windows version can
#     change (the window's start, screen and DPI, the save flow, the CLI) as XP and as 7;
#   - a 64-bit Windows, where the tool runs under WoW64: the tests WoW64 can change (the CLI,
#     the file layer, the window worked from another process, the save dialog, where a file
#     in the system folder lands) as Windows 10. The version tests run in the 32-bit prefix
#     only: what the Windows version changes for the tool (the functions it looks up at run
#     time, what the system reports) is the same under WoW64, and the 64-bit prefix as another
#     version would run the same code once more (--versions runs them in both).
#   The rest (the core's and the window's own logic, the text conversions, the resources, the
#   screen and locale copies) runs the same 32-bit code on the same Wine either way.
# Usage: scripts/test-windows.sh [path/to/linux/xolrc-cli] [--arch win32|win64|both]
#                                [--versions LIST] [--full] [-j N] [-R REGEX] [--busy] [--screenshot]
#   Without a Linux CLI, build/linux/cli/xolrc-cli is used, or one is built in build/h-linux.
#   --arch: the prefixes to run in (both by default).
#   --versions: the Windows versions besides Windows 10 to run the version tests as, in each
#     prefix ("winxp win7", or "" for none); winxp is XP x64 in the 64-bit prefix.
#   --full: the whole suite in each prefix and as each version.
#   -j: jobs for the build, the machine's cores by default; the suites run three tests a job at
#     once, since they wait on Wine (its server, its services, the windows it shows) far more
#     than they compute.
#   -R REGEX: only the tests whose names match, in each prefix and version the plan runs.
#   --busy: the suites run with every core busy (the test command's way: a busy machine is
#     the normal case), the build before them without.
#   --screenshot also writes docs/screenshot-wine.png, docs/screenshot-wine-refusal.png (a
#   refused letter's tip) and docs/screenshot-wine-144dpi.png (the window at 144 dpi), all
#   from the 32-bit prefix.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

usage="usage: $0 [path/to/linux/xolrc-cli] [--arch win32|win64|both] [--versions LIST] [--full] [-j N] [-R REGEX] [--busy] [--screenshot]"
linux_cli=""
screenshot=false
full=false
busy=()
arches=(win32 win64)
win32_versions=(winxp win7)
win64_versions=()
jobs=$(nproc)
filter=""
while [ "$#" -gt 0 ]; do
  case "$1" in
    --screenshot) screenshot=true ;;
    --full) full=true ;;
    --busy) busy=(tests/support/while_every_core_is_busy.sh) ;;
    --arch)
      [ "$#" -ge 2 ] || { echo "$usage" >&2; exit 64; }
      case "$2" in
        win32 | win64) arches=("$2") ;;
        both) arches=(win32 win64) ;;
        *) echo "$usage" >&2; exit 64 ;;
      esac
      shift
      ;;
    --versions)
      [ "$#" -ge 2 ] || { echo "$usage" >&2; exit 64; }
      read -r -a win32_versions <<<"$2"
      win64_versions=("${win32_versions[@]}")
      shift
      ;;
    -R)
      [ "$#" -ge 2 ] || { echo "$usage" >&2; exit 64; }
      filter=$2
      shift
      ;;
    -j)
      if [ "$#" -lt 2 ] || [[ ! "$2" =~ ^[1-9][0-9]*$ ]]; then echo "$usage" >&2; exit 64; fi
      jobs=$2
      shift
      ;;
    -*) echo "$usage" >&2; exit 64 ;;
    *) linux_cli=$1 ;;
  esac
  shift
done
if $screenshot && [[ " ${arches[*]} " != *" win32 "* ]]; then
  echo "test-windows: --screenshot takes its pictures in the 32-bit prefix (--arch win32)" >&2
  exit 64
fi

# The Windows version the whole suite runs as.
suite_version=win10
# The tests the Windows version can change: the window's start (it looks its DPI functions
# up at run time), its DPI on a 144-dpi screen and on each monitor, the save flow, the CLI,
# the check that Wine reports the version asked, and the installer's silent install, upgrade
# and uninstall and its wizard run to the end.
version_tests='^(cli\.|win32\.WineSetting\.|win32\.cli_(identity|file_system)|win32\.driver\.(Window|MaximisedStart|MinimisedStart|SaveFlow)\.|win32\.screen\.ScreenAt144Dpi$|win32\.Win32Form(Screen)?\.|win32\.SaveDialog(TypedName)?\.|installer\.(silent_upgrade|uninstall_leaves_the_prefix_as_it_was|wizard_upgrade_starts_the_tool)$)'
# The tests WoW64 can change: the CLI and the file layer (file system redirection), the
# window worked from another process (through a 64-bit desktop and taskbar), the save dialog,
# the run programs against the Linux CLI's, the check that the prefix is 64-bit, and the
# installer's whole life cycle (Program Files (x86), the 32-bit registry view, the shortcut).
wow64_tests='^(cli\.|installer\.|win32\.(WineSetting\.|Win32FileLayer\.|Holders/|NotFound/|driver\.|SaveDialog|Win32Form\.|cli_))'

# The preset to build and test with: windows-i686 (build/windows-i686), or the test command's
# gate-windows-i686 (build/gate/windows-i686), named by XOLRC_WINDOWS_PRESET.
preset=${XOLRC_WINDOWS_PRESET:-windows-i686}
case $preset in
  windows-i686) build=build/windows-i686 ;;
  gate-windows-i686) build=build/gate/windows-i686 ;;
  *) echo "test-windows: no preset $preset (windows-i686 or gate-windows-i686)" >&2; exit 64 ;;
esac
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
if [ "${CI:-}" = true ] || [ "$preset" = gate-windows-i686 ]; then werror=ON; fi
cmake --preset "$preset" -DXOLRC_WERROR="$werror" -DXOLRC_LINUX_CLI="$linux_cli"
cmake --build --preset "$preset" -j "$jobs"
wine_run="$repo/$build/wine-run"

# --- Wine and a virtual X server, stopped on every way out -------------------------------------
unset XOLRC_WINEPREFIX XOLRC_WINDOWS_VERSION
export WINEDEBUG=-all
xvfb_pid=""
# The folder of an arch's prefixes: its own and the copies the tests make beside it.
prefixes_of() { dirname "$(XOLRC_WINEARCH=$1 "$wine_run" --prefix)"; }
# Ends the Wine servers of an arch's prefixes.
stop_wine() {
  local prefix
  for prefix in "$(prefixes_of "$1")"/*/; do
    if [ -f "$prefix/system.reg" ]; then WINEPREFIX=${prefix%/} wineserver -k 2>/dev/null || true; fi
  done
}
cleanup() {
  local arch
  for arch in "${arches[@]}"; do stop_wine "$arch"; done
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "Starting Xvfb"
# The server takes a display number nobody holds and tells it: a number chosen first could be
# taken by another server (another stage's, another run's) before this one starts on it.
xvfb_dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_dir/display" >"$xvfb_dir/log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 1 300); do
  # The number is written whole, with its line end, once the server is ready.
  if [ "$(wc -l <"$xvfb_dir/display")" -ge 1 ]; then display=$(cat "$xvfb_dir/display"); break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$display" ] || { echo "test-windows: Xvfb did not start: $(cat "$xvfb_dir/log")" >&2; exit 1; }
rm -rf "$xvfb_dir"
export DISPLAY=":$display"

# Runs ctest in one arch's prefix as one Windows version. Usage: run_tests <arch> <version> [ctest options]
# A failed run does not stop the others: each prefix and version runs, and the failed runs
# are named at the end.
timings=()
failed_runs=()
run_tests() {
  local arch=$1 version=$2
  shift 2
  local from status=0
  from=$(date +%s)
  # The installer's tests make prefixes of their own, of WINEARCH's kind.
  # A filter of the caller's comes last, and ctest takes the last -R.
  WINEARCH=$arch XOLRC_WINEARCH=$arch XOLRC_WINDOWS_VERSION=$version \
    ${busy[@]+"${busy[@]}"} ctest --preset "$preset" -j "$((jobs * 3))" "$@" ${filter:+-R "$filter"} ||
      status=$?
  timings+=("$arch $version: $(($(date +%s) - from))s")
  if [ "$status" -ne 0 ]; then
    failed_runs+=("$arch as $version (ctest exit code $status)")
  fi
}

suite_started=$(date +%s)
for arch in "${arches[@]}"; do
  export XOLRC_WINEARCH=$arch

  # One prefix per arch and run, made by the emulator wrapper the toolchain wrote; the
  # persistent server keeps each program's start fast and its streams its own.
  step "A fresh $arch Wine prefix"
  stop_wine "$arch"
  rm -rf "$(prefixes_of "$arch")"
  from=$(date +%s)
  XOLRC_WINDOWS_VERSION=$suite_version "$wine_run" cmd.exe /c exit 0
  timings+=("$arch prefix: $(($(date +%s) - from))s")

  if $full || [ "$arch" = win32 ]; then
    step "The suite in the $arch prefix as $suite_version"
    run_tests "$arch" "$suite_version"
  else
    step "The tests WoW64 can change in the $arch prefix as $suite_version"
    run_tests "$arch" "$suite_version" -R "$wow64_tests"
  fi
  if [ "$arch" = win32 ]; then
    versions=("${win32_versions[@]}")
  else
    versions=("${win64_versions[@]}")
  fi
  for version in "${versions[@]}"; do
    if $full; then
      step "The suite in the $arch prefix as $version"
      run_tests "$arch" "$version"
    else
      step "The tests the version can change in the $arch prefix as $version"
      run_tests "$arch" "$version" -R "$version_tests"
    fi
  done

  # Its desktop goes before the next arch's comes: the window tests type into the front window.
  stop_wine "$arch"
done
unset XOLRC_WINEARCH

suite_seconds=$(($(date +%s) - suite_started))

# Shows the window through the pose program and takes what it reports from the screen.
# Usage: take_screenshot <png> <name of a 32-bit Wine prefix> [--refusal]
take_screenshot() {
  local png=$1 prefix=$2
  shift 2
  local work
  work=$(mktemp -d)
  XOLRC_WINEARCH=win32 XOLRC_WINEPREFIX=$prefix XOLRC_WINDOWS_VERSION=$suite_version "$wine_run" \
    "$build/tests/win32/xolrc_window_pose.exe" "$@" "$work/ready" "$work/done" &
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
  take_screenshot docs/screenshot-wine.png prefix
  take_screenshot docs/screenshot-wine-refusal.png prefix --refusal
  # The suite made the 144-dpi prefix.
  take_screenshot docs/screenshot-wine-144dpi.png 144dpi
fi

size=$(stat -c %s "$build/app/win32/XOLRC.exe")
summary=$(printf '%s, ' "${timings[@]}")
if [ "${#failed_runs[@]}" -gt 0 ]; then
  step "Windows suite FAILED in ${#failed_runs[@]} run(s): $(printf '%s; ' "${failed_runs[@]}")${summary%, }"
  exit 1
fi
step "Windows suite passed: XOLRC.exe $size bytes; ${summary%, }; suite ${suite_seconds}s, all $(($(date +%s) - started))s"

#!/usr/bin/env bash
# Start-up of XOLRC.exe beside a minimal Win32 window with the same manifest (one edit, one
# button), both under Wine on a virtual X server: time from process creation to the first wait
# for input with none pending (the window shown and painted), and peak working set; the median
# of several runs of each, alternating, and the ratios.
# Usage: scripts/bench-startup-win32.sh [build-dir]   (default build/windows-i686, configured
# and built with the windows-i686 preset). XOLRC_BENCH_RUNS sets the runs (default 21). Uses
# the build's Wine prefix (XOLRC_WINEARCH, as wine-run takes it) and DISPLAY when it is set,
# else an Xvfb of its own.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build/windows-i686}")
runs=${XOLRC_BENCH_RUNS:-21}
tool=$build/app/win32/XOLRC.exe
manifest_dir=$build/app/win32
wine_run=$build/wine-run
for file in "$tool" "$manifest_dir/xolrc.manifest" "$wine_run"; do
  if [[ ! -e $file ]]; then
    echo "bench-startup-win32: $file is missing; build the windows-i686 preset first" >&2
    exit 1
  fi
done

# The launcher and the yardstick, built as the tool is (MinGW-w64, optimised, no run-time DLL).
out=$build/bench/startup_win32
mkdir -p "$out"
sources=$repo/bench/startup_win32
flags=(-std=c++20 -O2 -Wall -Wextra -Werror -municode -static -DUNICODE -D_UNICODE)
i686-w64-mingw32-windres -I "$manifest_dir" "$sources/minimal_window.rc" -O coff \
  -o "$out/minimal_window_rc.o"
i686-w64-mingw32-g++ "${flags[@]}" -mwindows "$sources/minimal_window.cpp" \
  "$out/minimal_window_rc.o" -o "$out/minimal_window.exe"
i686-w64-mingw32-g++ "${flags[@]}" "$sources/startup_launcher.cpp" -lpsapi \
  -o "$out/startup_launcher.exe"

xvfb_pid=""
cleanup() { if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [[ -z ${DISPLAY:-} ]]; then
  for number in $(seq 90 150); do
    if [[ ! -e /tmp/.X11-unix/X$number && ! -e /tmp/.X$number-lock ]]; then
      Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 1 100); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done
      export DISPLAY=":$number"
      break
    fi
  done
  [[ -n ${DISPLAY:-} ]] || { echo "bench-startup-win32: no free X display number" >&2; exit 1; }
fi

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
programs=("$(windows_path "$out/minimal_window.exe")" "$(windows_path "$tool")")

# One run: "milliseconds kilobytes".
measure() {
  "$wine_run" "$out/startup_launcher.exe" "$1" |
    sed -n 's/^input_idle_ms=\([0-9.]*\) peak_working_set_kb=\([0-9]*\)\r*$/\1 \2/p'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for program in "${programs[@]}"; do measure "$program" >/dev/null; done  # warm the caches

declare -A times memory
for _ in $(seq "$runs"); do
  for program in "${programs[@]}"; do
    read -r ms kb < <(measure "$program")
    times[$program]+="$ms"$'\n'
    memory[$program]+="$kb"$'\n'
  done
done

minimal=${programs[0]}
window=${programs[1]}
minimal_ms=$(printf '%s' "${times[$minimal]}" | median)
window_ms=$(printf '%s' "${times[$window]}" | median)
minimal_kb=$(printf '%s' "${memory[$minimal]}" | median)
window_kb=$(printf '%s' "${memory[$window]}" | median)

awk -v runs="$runs" -v mm="$minimal_ms" -v wm="$window_ms" -v mk="$minimal_kb" -v wk="$window_kb" 'BEGIN {
    printf "start-up under Wine, median of %d runs each\n", runs
    printf "%-30s %16s %14s\n", "", "to input idle", "peak memory"
    printf "%-30s %13.1f ms %11.1f MB\n", "minimal Win32 window", mm, mk / 1024
    printf "%-30s %13.1f ms %11.1f MB\n", "XOLRC.exe", wm, wk / 1024
    tr = wm / mm; mr = wk / mk
    printf "%-30s %15.2fx %13.2fx   (goal: time at most 1.20x)\n", "ratio", tr, mr
    printf "goal %s\n", (tr <= 1.2) ? "met" : "NOT met"
}'

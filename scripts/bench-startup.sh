#!/usr/bin/env bash
# Start-up of the xolrc window beside a minimal Qt window, both on the offscreen
# platform: time from process start to the first painted frame, and peak resident
# memory; the median of several runs of each, alternating, and the ratios. The time goal is
# 1.20x: the window shows its designed face beside the application's own (a line edit lays
# out its empty text in the application's font before it takes the window's), with engines at
# two sizes and a fallback list, about 1.2 ms, and five more widgets to make, lay out and paint,
# about 1.1 ms; measured 1.13x to 1.17x on two cores of 2-14. The application's font set to the
# designed face while the fields are made would save 0.6 ms, but would stop Qt's dialogs from
# following a change of the desktop's font. Memory keeps its goal of 1.05x.
# Usage: scripts/bench-startup.sh [build-dir]   (default build/linux, configured with
# -DXOLRC_BUILD_BENCH=ON and built). XOLRC_BENCH_RUNS sets the runs (default 21).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build/linux}")
runs=${XOLRC_BENCH_RUNS:-21}
bench=$build/bench/startup
launcher=$bench/startup_launcher
programs=("$bench/minimal_window_probe" "$bench/xolrc_startup_probe")
for file in "$launcher" "${programs[@]}"; do
    if [[ ! -x $file ]]; then
        echo "bench-startup: $file is missing; configure with -DXOLRC_BUILD_BENCH=ON and build" >&2
        exit 1
    fi
done

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime

# One run: "milliseconds kilobytes".
measure() { "$launcher" "$1" | sed -n 's/^first_paint_ms=\([0-9.]*\) peak_rss_kb=\([0-9]*\)$/\1 \2/p'; }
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
    printf "start-up on the offscreen platform, median of %d runs each\n", runs
    printf "%-22s %16s %14s\n", "", "to first paint", "peak memory"
    printf "%-22s %13.1f ms %11.1f MB\n", "minimal Qt window", mm, mk / 1024
    printf "%-22s %13.1f ms %11.1f MB\n", "xolrc window", wm, wk / 1024
    tr = wm / mm; mr = wk / mk
    printf "%-22s %15.2fx %13.2fx\n", "ratio", tr, mr
    printf "%-22s %15s %14s\n", "goal: at most", "1.20x", "1.05x"
    printf "goal %s\n", (tr <= 1.20 && mr <= 1.05) ? "met" : "NOT met"
}'

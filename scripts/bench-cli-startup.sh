#!/usr/bin/env bash
# Start-up of xolrc-cli.exe under Wine beside the smallest console program built the same
# way (bench/cli/minimal_console): the wall time of `xolrc-cli.exe create` (a usage error,
# the shortest run) and of the minimal program, the median of several runs of each,
# alternating, and the ratio. Goal: at most 1.25 times the minimal program.
# Usage: scripts/bench-cli-startup.sh [windows-build-dir]   (default build/windows-i686,
# configured with the windows-i686 preset). XOLRC_BENCH_RUNS sets the runs (default 21);
# XOLRC_WINEARCH the prefix (default win32).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build/windows-i686}")
runs=${XOLRC_BENCH_RUNS:-21}
export XOLRC_WINEARCH=${XOLRC_WINEARCH:-win32}
wine_run=$build/wine-run
[[ -x $wine_run ]] || { echo "bench-cli-startup: $wine_run is missing; configure $build" >&2; exit 1; }
cmake --build "$build" --target xolrc-cli >/dev/null

toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
probe_build=$build/bench-minimal-console
cmake -S "$repo/bench/cli/minimal_console" -B "$probe_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$probe_build" >/dev/null
minimal=$probe_build/minimal_console.exe
cli=$build/cli/xolrc-cli.exe

# One run's wall time in milliseconds.
measure() {
    local start end
    start=$(date +%s%N)
    "$wine_run" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure "$minimal" >/dev/null  # the prefix and the caches warm
measure "$cli" create >/dev/null
minimal_times="" cli_times=""
for _ in $(seq "$runs"); do
    minimal_times+="$(measure "$minimal")"$'\n'
    cli_times+="$(measure "$cli" create)"$'\n'
done
minimal_us=$(printf '%s' "$minimal_times" | median)
cli_us=$(printf '%s' "$cli_times" | median)
imports=$("$(sed -n 's/^XOLRC_OBJDUMP:[A-Z]*=//p' "$build/CMakeCache.txt")" -p "$cli" |
    sed -n 's/^\tDLL Name: //p' | LC_ALL=C sort | paste -sd ' ')

awk -v runs="$runs" -v mu="$minimal_us" -v cu="$cli_us" -v imports="$imports" 'BEGIN {
    printf "start-up under Wine, median of %d runs each\n", runs
    printf "%-26s %10.1f ms\n", "minimal console program", mu / 1000
    printf "%-26s %10.1f ms\n", "xolrc-cli.exe create", cu / 1000
    r = cu / mu
    printf "%-26s %11.2fx   (goal: at most 1.25x)\n", "ratio", r
    printf "xolrc-cli.exe imports: %s\n", imports
    printf "goal %s\n", (r <= 1.25) ? "met" : "NOT met"
}'

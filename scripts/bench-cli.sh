#!/usr/bin/env bash
# Benchmarks xolrc-cli's batch: 10,000 run programs by create --batch against the same
# through the library in one process (goal: within 1.15x; 1.05-1.10x measured in twelve runs
# pinned to two cores, the others idle or busy) and against 10,000 separate
# xolrc-cli runs, and the peak memory of checking a 10,000- and a 1,000,000-line manifest
# (goal: at most 3 times the manifest's size plus 8 MiB, as it is held in memory whole). About 40 s, most of it the 10,000 separate runs.
# Usage: scripts/bench-cli.sh [BUILD_DIR]
#   BUILD_DIR defaults to build/bench-core; a folder without a CMake cache is configured
#   as a Release build of the core, the CLI and the benchmarks.
# Exits 1 when a goal is missed.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/bench-core}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXOLRC_BUILD_BENCH=ON \
    -DBUILD_TESTING=OFF -DXOLRC_BUILD_QT=OFF
fi
cmake --build "$build_dir" --target bench_cli_batch xolrc-cli
"$build_dir/bench/cli/bench_cli_batch" "$build_dir/cli/xolrc-cli" 10000

#!/usr/bin/env bash
# Benchmarks the core: the time per run program against a bare create-write-close of the
# same 3,773 bytes on tmpfs, both replacing the file of the run before (goal: at most 3.8x;
# 3.47-3.55x measured in 10 runs pinned to two cores, the other 13 idle or busy; the calls
# below are nearly all of it, each about 1 us on this kind of virtual machine), and the file system calls xolrc-cli makes for one run program, counted
# with strace (goal: at most 18 for a new file: step one's exclusive create, which opens
# nothing but a new regular file and so needs no look at the name first, the two locks,
# fstat, write, the two unlocks, so that another process's passing reference to the open
# file never keeps them, close; step two's open of the file just written (no look first:
# only another program could have changed it, and a look could not keep that program out;
# the fstat checks what was opened), the two locks, fstat, one read, two writes, the two
# unlocks, close; besides them the template's write asks for the file size limit, one
# prlimit64 call, and blocks SIGXFSZ around it only under a limit below its end, and the
# fills, inside the file just written, do neither; replacing a
# file costs 21: the exclusive create is refused, then stat, open and ftruncate), and the
# peak memory of one run on a 3,773-byte file and on one grown to 1 GB (goal: the same).
# Usage: scripts/bench-core.sh [BUILD_DIR]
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
cmake --build "$build_dir" --target bench_run_generator bench_run_memory xolrc-cli
bench=$build_dir/bench/core/bench_run_generator
cli=$build_dir/cli/xolrc-cli

tmp_base=/tmp
[ -d /dev/shm ] && tmp_base=/dev/shm
work=$(mktemp -d "$tmp_base/xolrc-bench-core-XXXXXX")
trap 'rm -rf "$work"' EXIT
goals_met=true

echo "== Time per run program (tmpfs when present), median of 5 repetitions"
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/bench.csv" --benchmark_out_format=csv
# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...
read -r generator_ns bare_ns < <(awk -F, '
  { gsub(/"/, "", $1) }
  $1 == "CreateRunProgram_median" { generator = $3 }
  $1 == "BareCreateWriteClose_median" { bare = $3 }
  END { print generator, bare }' "$work/bench.csv")
ratio=$(awk -v g="$generator_ns" -v b="$bare_ns" 'BEGIN { printf "%.2f", g / b }')
printf 'createRunProgram: %.0f ns   bare create-write-close: %.0f ns   ratio: %sx (goal <= 3.8x)\n' \
  "$generator_ns" "$bare_ns" "$ratio"
if ! awk -v r="$ratio" 'BEGIN { exit !(r <= 3.8) }'; then
  echo "GOAL MISSED: the generator takes more than 3.8 times the bare write"
  goals_met=false
fi

# Prints the file and descriptor calls from the first open of the output file to the
# close of the descriptor of its second open (the end of the run program), and counts them.
count_run_program_calls() {
  local log=$1 output=$2
  awk -v output="\"$output\"" '
    !started && (index($0, output) == 0 || /execve\(/) { next }
    { started = 1 }
    /^[0-9]+ +[a-z_0-9]+\(/ {
      line = $0; sub(/^[0-9]+ +/, "", line)
      print "    " line; ++count
      if (line ~ /^open/ && index(line, output) > 0) {
        split(line, parts, "= "); result = parts[length(parts)] + 0
        if (result >= 0) { ++opens; fd = result }  # an exclusive create of an existing name opens nothing
      }
      if (opens == 2 && line ~ ("^close\\(" fd "\\)")) { exit }
    }
    END { print count > "/dev/stderr" }' "$log"
}

echo
echo "== Peak memory of one run, in a fresh process each"
"$build_dir/bench/core/bench_run_memory" || goals_met=false

echo
echo "== File system calls of one run program (xolrc-cli create, strace -f -e trace=file,desc)"
if ! command -v strace >/dev/null; then
  echo "strace is not installed (Debian package strace); skipping the count"
  $goals_met || exit 1
  exit 0
fi
output=$work/counted.RUN
for case_name in "new file" "replacing a run program"; do
  [ "$case_name" = "new file" ] && rm -f "$output"
  strace -f -qq -e trace=file,desc -o "$work/strace.log" \
    "$cli" create -p notepad.exe -c 'C:\notes\todo.txt' -o "$output"
  echo "  $case_name:"
  count_run_program_calls "$work/strace.log" "$output" 2>"$work/count"
  count=$(cat "$work/count")
  echo "  -> $count file calls for the run program ($case_name)"
  if [ "$case_name" = "new file" ] && [ "$count" -gt 18 ]; then
    echo "GOAL MISSED: more than 18 file calls for a new run program"
    goals_met=false
  fi
done
strace -f -qq -c -e trace=file,desc -o "$work/summary.txt" \
  "$cli" create -p notepad.exe -o "$output"
echo "  whole process, loader included (strace -c -f):"
sed 's/^/    /' "$work/summary.txt"

$goals_met

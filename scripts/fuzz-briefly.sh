#!/usr/bin/env bash
# Open-ended fuzzing: runs every libFuzzer target of a fuzz build at the same time for
# SECONDS, each in as many processes as the machine's cores allow (sharing one corpus per
# target), starting from the checked-in seeds and regression inputs (copied, so the run
# never writes into the tree). What it finds depends on the machine; the test command's
# fixed run is scripts/fuzz-gate.sh. Prints each target's inputs and inputs per second and
# the total; fails on a crash or a broken invariant, and says so when the total stays under
# the goal of 1,000,000 inputs.
# Usage: scripts/fuzz-briefly.sh BUILD_DIR [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:?build dir}
seconds=${2:-30}
goal=1000000

mapfile -t targets < <(find "$build_dir/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no fuzz targets in $build_dir/fuzz" >&2
  exit 1
fi
workers=$(( $(nproc) / ${#targets[@]} ))
[ "$workers" -ge 1 ] || workers=1
source scripts/lib/fuzz-work.sh

echo "fuzzing ${#targets[@]} targets for ${seconds}s, $workers processes each"
for target in "${targets[@]}"; do
  name=$(basename "$target")
  fuzz_prepare "$name"
  for worker in $(seq 1 "$workers"); do
    "$target" -max_total_time="$seconds" -print_final_stats=1 -seed="$worker" \
      -artifact_prefix="$fuzz_work/$name/crashes/" "$fuzz_work/$name/corpus" \
      >"$fuzz_work/$name/log.$worker" 2>&1 &
    fuzz_pids+=("$!")
  done
done

failed=false
fuzz_wait_all || failed=true

total=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  inputs=$(cat "$fuzz_work/$name"/log.* | awk '/stat::number_of_executed_units/ { sum += $2 } END { print sum + 0 }')
  total=$((total + inputs))
  printf '  %-28s %10d inputs  %8d per second\n' "$name" "$inputs" $((inputs / seconds))
  if fuzz_keep_crashes "$name"; then
    grep -h -E "invariant broken|ERROR: |SUMMARY" "$fuzz_work/$name"/log.* | head -n 5 || true
    echo "  $name: crash inputs copied to fuzz-crashes/ (replay: $target fuzz-crashes/<file>)"
    failed=true
  fi
done
printf '  %-28s %10d inputs  %8d per second (goal: %d inputs)\n' total "$total" \
  $((total / seconds)) "$goal"
if [ "$total" -lt "$goal" ]; then
  echo "  note: fewer inputs than the goal; the machine was slow or busy"
fi
! $failed

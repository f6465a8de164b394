#!/usr/bin/env bash
# The test command's fuzzing: every libFuzzer target of a fuzz build for a fixed number of
# inputs from a fixed seed, one process each, starting from the committed seeds and the
# regression inputs (copied, so the run never writes into the tree), in a fixed order and
# with a fixed command line and environment. Address-space
# randomisation is off and comparison tracing is not used, since both feed addresses into
# the mutations, and the corpus folder is not read again during the run, since when that
# happens depends on the clock; so a commit gets the same inputs, and the same verdict,
# on every machine whatever its speed, load or core count. Fails on a crash or a broken
# invariant and copies the input to fuzz-crashes/. Open-ended fuzzing for a time:
# scripts/fuzz-briefly.sh.
# Usage: scripts/fuzz-gate.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:?usage: scripts/fuzz-gate.sh BUILD_DIR}
seed=1

# Inputs per target: about a minute of one core in all on this project's machines.
declare -A runs=(
  [fuzz_run_generator]=200000
  [fuzz_cli]=100000
  [fuzz_code_page]=200000
  [fuzz_run_program_reader]=200000
)

command -v setarch >/dev/null || { echo "fuzz-gate: setarch (util-linux) is missing" >&2; exit 1; }
source scripts/lib/fuzz-work.sh

for name in "${!runs[@]}"; do
  target=$build_dir/fuzz/$name
  [ -x "$target" ] || { echo "fuzz-gate: $target is not built" >&2; exit 1; }
done
found=$(find "$build_dir/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | wc -l)
if [ "$found" -ne "${#runs[@]}" ]; then
  echo "fuzz-gate: $found targets built, ${#runs[@]} have a run count here" >&2
  exit 1
fi

echo "fuzzing ${#runs[@]} targets, seed $seed, a fixed number of inputs each"
for name in $(printf '%s\n' "${!runs[@]}" | sort); do
  fuzz_prepare "$name" seeds
  mkdir "$fuzz_work/$name/corpus"
  # The starting inputs in one order everywhere (a folder lists its files in an order of the
  # file system's), and the fuzzer started from its own folder with the same arguments and
  # environment everywhere: with address-space randomisation off, the strings above the
  # stack set where the stack lies, and the fuzzer's stack-depth features see that.
  (cd "$fuzz_work/$name/seeds" && find . -type f | LC_ALL=C sort | sed 's|^\./|seeds/|' |
    paste -sd, -) >"$fuzz_work/$name/seed-list"
  ln -s "$(realpath "$build_dir/fuzz/$name")" "$fuzz_work/$name/fuzzer"
  (cd "$fuzz_work/$name" && exec env -i PATH=/usr/bin:/bin LC_ALL=C setarch -R ./fuzzer \
    -seed="$seed" -runs="${runs[$name]}" -use_cmp=0 -reload=0 -print_final_stats=1 \
    -seed_inputs=@seed-list -artifact_prefix=crashes/ corpus >log 2>&1) &
  fuzz_pids+=("$!")
done

failed=false
fuzz_wait_all || failed=true

for name in $(printf '%s\n' "${!runs[@]}" | sort); do
  # What the run reached (coverage, features, corpus), without the figures of its speed.
  done_line=$(grep -m1 'DONE' "$fuzz_work/$name/log" | sed -E 's/.*DONE +//; s/ *exec\/s:.*//' || true)
  printf '  %-26s %8d inputs  %s\n' "$name" "${runs[$name]}" "$done_line"
  if compgen -G "$fuzz_work/$name/crashes/*" >/dev/null || [ -z "$done_line" ]; then
    grep -h -E "invariant broken|ERROR: |SUMMARY" "$fuzz_work/$name/log" | head -n 5 || true
    if fuzz_keep_crashes "$name"; then
      echo "  $name: the input is in fuzz-crashes/; once fixed, keep it in" \
        "fuzz/regressions/${name#fuzz_}/ (replay: $build_dir/fuzz/$name fuzz-crashes/<file>)"
    fi
    failed=true
  fi
done
! $failed

# The fuzz scripts' shared work folder, sourced by fuzz-gate.sh and fuzz-briefly.sh from the
# tree's top: each target's inputs are copies in a folder of its own (so a run never writes
# into the tree), the fuzzers still running are killed and the folder removed on every way
# out, and a target's crash inputs are kept in fuzz-crashes/.

fuzz_work=$(mktemp -d)
fuzz_pids=()
fuzz_cleanup() {
  for pid in "${fuzz_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$fuzz_work"
}
trap fuzz_cleanup EXIT

# fuzz_prepare NAME [FOLDER]: under $fuzz_work/NAME, FOLDER (corpus by default) holding the
# committed seeds and regression inputs, and an empty crash folder.
fuzz_prepare() {
  local name=$1 folder=${2:-corpus} inputs
  mkdir -p "$fuzz_work/$name/$folder" "$fuzz_work/$name/crashes"
  for inputs in "fuzz/corpus/${name#fuzz_}" "fuzz/regressions/${name#fuzz_}"; do
    if [ -d "$inputs" ]; then cp -r "$inputs/." "$fuzz_work/$name/$folder/"; fi
  done
}

# fuzz_wait_all: waits for every fuzzer started; false if one failed.
fuzz_wait_all() {
  local pid failed=false
  for pid in "${fuzz_pids[@]}"; do
    wait "$pid" || failed=true
  done
  fuzz_pids=()
  ! $failed
}

# fuzz_keep_crashes NAME: copies NAME's crash inputs to fuzz-crashes/; false if there were
# none.
fuzz_keep_crashes() {
  local name=$1
  compgen -G "$fuzz_work/$name/crashes/*" >/dev/null || return 1
  mkdir -p fuzz-crashes
  cp "$fuzz_work/$name"/crashes/* fuzz-crashes/
}

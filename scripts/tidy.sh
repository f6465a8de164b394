#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy on the core, the CLI and the window's
# shared code (not the Qt or Win32 front-ends) as a build compiles them, one process a
# core, against that build's compilation database. Fails on any finding. The test command's tidy
# stage; with FILEs, only those of them that the build compiles there (scripts/test quick).
# A source that passed is noted, and checked again only once anything clang-tidy reads of it
# has changed (scripts/lib/run_tidy.py).
# Usage: scripts/tidy.sh [BUILD_DIR [FILE...]]   (default: build/linux; cmake --preset linux makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/linux}
[ $# -gt 0 ] && shift
only=("$@")
command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is missing (apt-get install clang-tidy)" >&2; exit 1; }
[ -f "$build_dir/compile_commands.json" ] ||
  { echo "tidy: no $build_dir/compile_commands.json; configure and build that tree first" >&2; exit 1; }
# The sources this build compiles (the platform's file layer only) in the three parts.
mapfile -t sources < <(python3 -c '
import json, os, sys
root = os.getcwd() + "/"
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if path.split("/")[0] in ("generator", "cli", "app") and not path.startswith(("app/qt/", "app/win32/")):
        print(path)
' "$build_dir/compile_commands.json" | sort -u)
if [ "${#only[@]}" -gt 0 ]; then
  mapfile -t sources < <(comm -12 <(printf '%s\n' "${sources[@]}") <(printf '%s\n' "${only[@]}" | sort -u))
fi
if [ "${#sources[@]}" -eq 0 ]; then
  echo "tidy: none of the changed sources is one it checks"
  exit 0
fi
# Sources unchanged since they last passed, as clang-tidy reads them, are not checked again.
exec python3 scripts/lib/run_tidy.py "$build_dir" "${XOLRC_JOBS:-$(nproc)}" "${sources[@]}"

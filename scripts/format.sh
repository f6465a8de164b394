#!/usr/bin/env bash
# Formats every C++ source of the working tree (those git knows and the new ones it does not ignore)
# as .clang-format says (clang-format 14). With --check, changes nothing and fails when a file would change.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.h' '*.cpp' '*.hpp' '*.cc' |
  while IFS= read -r path; do [ -e "$path" ] && printf '%s\n' "$path"; done)
[ "${#sources[@]}" -eq 0 ] && exit 0
if [ "${1:-}" = --check ]; then
  if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "format: the files above are not formatted; scripts/format.sh formats them" >&2
    exit 1
  fi
  echo "${#sources[@]} files formatted"
else
  clang-format -i "${sources[@]}"
  echo "${#sources[@]} files formatted in place"
fi

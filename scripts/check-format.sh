#!/usr/bin/env bash
# Fails when a C++ source in the tree is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.h' '*.cpp' '*.hpp' '*.cc')
[ "${#sources[@]}" -eq 0 ] && exit 0
clang-format --dry-run --Werror "${sources[@]}"
echo "${#sources[@]} files formatted"

#!/usr/bin/env bash
# Fails when a C++ source in the tree is not formatted as .clang-format says; the test
# command's formatting stage. scripts/format.sh formats them.
set -euo pipefail
exec "$(dirname "$0")/format.sh" --check

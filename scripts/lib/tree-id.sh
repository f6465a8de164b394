#!/usr/bin/env bash
# Prints an id of the working tree as it is on disk: the files git tracks and the untracked
# ones it does not ignore, uncommitted changes included. Two trees with the same files have
# the same id; a build made from one tree records it, so a later check knows whether the build
# is of the tree it checks. Works through a scratch index; the real one is left alone.
set -euo pipefail
cd "$(dirname "$0")/../.."
index=$(mktemp)
trap 'rm -f "$index"' EXIT
cp "$(git rev-parse --git-path index)" "$index" 2>/dev/null || true
GIT_INDEX_FILE=$index git add -A . >/dev/null
GIT_INDEX_FILE=$index git write-tree

#!/usr/bin/env bash
# The working tree as it is, uncommitted changes included: what the release and the checks of
# the source package build. Sourced by scripts/release, check-reproducible and
# check-debian-source; run directly, it prints the working tree's fingerprint:
#   scripts/lib/tree.sh fingerprint [TREE]
# scripts/release writes the fingerprint of the tree it built to build/release-source, so a
# check can tell whether dist/ is this tree's release.

# export_tree TREE DEST: copies into DEST the files git knows and the new ones it does not
# ignore (never build/ or dist/), as they are on disk; a file git knows but the disk no longer
# has is left out, as a deletion not yet committed. A tree without git is copied whole but
# for build/, dist/ and .git. Every file gets 0644 or, if anyone may run it, 0755, and every
# folder 0755, whatever the caller's umask, as a clone under umask 022 would have them.
export_tree() {
  local tree=$1 dest=$2
  mkdir -p "$dest"
  # Only a tree that is a git work tree's top is read through git: a copy inside another
  # work tree (a folder under its build/) is not that tree's.
  if [ "$(git -C "$tree" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$tree" && pwd -P)" ]; then
    (cd "$tree" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' path; do
        if [ -e "$path" ] || [ -L "$path" ]; then printf '%s\0' "$path"; fi
      done | tar --null --no-recursion --files-from=- -cf -) | tar -xf - -C "$dest"
  else
    tar -C "$tree" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -xf - -C "$dest"
  fi
  find "$dest" -type d -exec chmod 0755 {} +
  find "$dest" -type f -perm /111 -exec chmod 0755 {} +
  find "$dest" -type f ! -perm /111 -exec chmod 0644 {} +
}

# tree_fingerprint TREE: one line that changes with any file's name, content or executable
# bit in what export_tree would copy, and with nothing else (not the time, owner or path).
tree_fingerprint() {
  local scratch
  scratch=$(mktemp -d)
  export_tree "$1" "$scratch/tree"
  fingerprint_of_export "$scratch/tree"
  rm -rf "$scratch"
}

# fingerprint_of_export DIR: the fingerprint of a folder export_tree made.
fingerprint_of_export() {
  (cd "$1" && find . \( -type f -o -type l \) -printf '%m %p\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum &&
    find . -type l -printf '%p -> %l\n' | LC_ALL=C sort) | sha256sum | cut -d' ' -f1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case ${1:-} in
    fingerprint) tree_fingerprint "${2:-$(cd "$(dirname "$0")/../.." && pwd)}" ;;
    *) echo "usage: $0 fingerprint [TREE]" >&2; exit 64 ;;
  esac
fi

#!/bin/sh
# Runs lintian --pedantic with every tag shown on the given .changes or .deb files, and fails
# when it reports any tag. Runs on the host and in the clean roots, each with its own lintian.
# The package builds on Debian 12 and later, and a few tags of one lintian ask for what
# another release's tools cannot take; those alone are left out, and that is said:
#   newer-standards-version (only where this lintian knows no such Standards-Version:
#     Debian 12's knows none after 4.6.2);
#   package-uses-old-debhelper-compat-version (13 is the highest Debian 12's debhelper has);
#   redundant-priority-optional-field, redundant-rules-requires-root-no-field (defaults only
#     from dpkg 1.22.13 on; Debian 12's dpkg 1.21 would build as root without the field);
#   unused-override, for a spelling-error-in-binary override only (the word lists differ).
# Usage: lintian-clean.sh FILE...
set -eu
suppress="package-uses-old-debhelper-compat-version,redundant-priority-optional-field"
suppress="$suppress,redundant-rules-requires-root-no-field"
for file in "$@"; do
  case $file in *.changes) changes=$file ;; *) continue ;; esac
  dsc=$(dirname "$changes")/$(sed -n 's/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* \([^ ]*\.dsc\)$/\1/p' "$changes" | head -n 1)
  [ -f "$dsc" ] || continue
  standards=$(sed -n 's/^Standards-Version: *//p' "$dsc")
  releases=/usr/share/lintian/data/debian-policy/releases.json
  if [ -n "$standards" ] && [ -f "$releases" ] &&
    ! grep -Eq "\"version\" *: *\"$(printf '%s' "$standards" | sed 's/\./\\./g')(\\.0)?\"" "$releases"; then
    suppress="$suppress,newer-standards-version"
    echo "lintian $(lintian --version | sed 's/^Lintian v//') knows no Standards-Version $standards"
  fi
done
# Only the tags this lintian has: it refuses to leave out one it does not know.
known=""
for tag in $(echo "$suppress" | tr ',' ' '); do
  if lintian-explain-tags "$tag" 2>/dev/null | grep -q "^[A-Z]: $tag\$"; then known="${known:+$known,}$tag"; fi
done
suppress=$known
[ -z "$suppress" ] || echo "left out as tags of another release's tools: $suppress" | tr ',' ' '
# A spelling override (debian/*.lintian-overrides) is for the lintians whose word lists
# flag the word; the others call it unused.
tags=$(lintian --info --pedantic --display-experimental ${suppress:+--suppress-tags "$suppress"} "$@" 2>&1 |
  grep -v -e 'running with root privileges' -e ': unused-override spelling-error-in-binary ' || true)
if [ -n "$tags" ]; then
  printf '%s\n' "$tags"
  echo "lintian reports the tags above" >&2
  exit 1
fi
echo "lintian $(lintian --version | sed 's/^Lintian v//'): no tag"

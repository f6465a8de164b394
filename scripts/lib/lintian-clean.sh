#!/bin/sh
# Runs lintian --pedantic with every tag shown on the given .changes or .deb files, and fails
# when it reports any tag. A Standards-Version newer than every one this lintian knows is not
# the package's fault but the tool's age (Debian 12's lintian knows none after 4.6.2), so
# newer-standards-version alone is left out then, and that is said. Runs on the host and in
# the clean roots, each with its own lintian. Usage: lintian-clean.sh FILE...
set -eu
suppress=""
for file in "$@"; do
  case $file in *.changes) changes=$file ;; *) continue ;; esac
  dsc=$(dirname "$changes")/$(sed -n 's/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* \([^ ]*\.dsc\)$/\1/p' "$changes" | head -n 1)
  [ -f "$dsc" ] || continue
  standards=$(sed -n 's/^Standards-Version: *//p' "$dsc")
  releases=/usr/share/lintian/data/debian-policy/releases.json
  if [ -n "$standards" ] && [ -f "$releases" ] &&
    ! grep -Eq "\"version\" *: *\"$(printf '%s' "$standards" | sed 's/\./\\./g')(\\.0)?\"" "$releases"; then
    suppress=newer-standards-version
    echo "lintian $(lintian --version | sed 's/^Lintian v//') knows no Standards-Version $standards; newer-standards-version is left out"
  fi
done
tags=$(lintian --info --pedantic --display-experimental ${suppress:+--suppress-tags "$suppress"} "$@" 2>&1 |
  grep -v 'running with root privileges' || true)
if [ -n "$tags" ]; then
  printf '%s\n' "$tags"
  echo "lintian reports the tags above" >&2
  exit 1
fi
echo "lintian $(lintian --version | sed 's/^Lintian v//'): no tag"

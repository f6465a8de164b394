#!/bin/bash
# Checks a shipped Windows image: its header claims OLDEST (e.g. 5.1) as OS and subsystem
# version, it imports no function newer than that (from the list beside this script), it
# carries no time stamp, its manifest names every Windows version since (from Vista, the
# first that reads the list), and its version information is VERSION in US English, code
# page 1252, with the licence's copyright line.
# Usage: check_windows_image.sh OBJDUMP WINDRES IMAGE OLDEST VERSION
set -euo pipefail
objdump=$1 windres=$2 image=$3 oldest=$4 version=$5
here=$(dirname "$0")
name=$(basename "$image")
failures=()

header=$("$objdump" -p "$image")
field() { printf '%s\n' "$header" | awk -v key="$1" '$1 == key {print $2}'; }
claimed_os="$(field MajorOSystemVersion).$(field MinorOSystemVersion)"
claimed_subsystem="$(field MajorSubsystemVersion).$(field MinorSubsystemVersion)"
[ "$claimed_os" = "$oldest" ] || failures+=("OS version $claimed_os, not $oldest")
[ "$claimed_subsystem" = "$oldest" ] || failures+=("subsystem version $claimed_subsystem, not $oldest")
stamp=$(printf '%s\n' "$header" | sed -n 's/^Time\/Date[[:space:]]*//p')
[ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || failures+=("time stamp $stamp")

newer_than() { awk -v a="$1" -v b="$2" 'BEGIN {split(a, x, "."); split(b, y, ".");
  exit !(x[1] > y[1] || (x[1] == y[1] && x[2] > y[2]))}'; }
imports=$(printf '%s\n' "$header" | awk '/DLL Name:/ {dll = $3}
  /^\t[0-9a-f]+\t +[0-9]+  [A-Za-z_]/ {print dll ":" $3}')
[ -n "$imports" ] || failures+=("no imports read: not the image expected")
while read -r since function; do
  case $since in '#'* | '') continue ;; esac
  if newer_than "$since" "$oldest"; then
    importer=$(printf '%s\n' "$imports" | grep -E ":${function}\$" || true)
    [ -z "$importer" ] || failures+=("imports $importer (Windows $since) but claims $oldest")
  fi
done <"$here/windows_functions_newer_than_xp.txt"

# The manifest: every supportedOS from max(oldest, Vista) up.
expected_ids=""
while read -r since id; do
  if ! newer_than "6.0" "$since" && ! newer_than "$oldest" "$since"; then
    expected_ids="$expected_ids $id"
  fi
done <<'LIST'
6.0 {e2011457-1546-43c5-a5fe-008deee3d3f0}
6.1 {35138b9a-5d96-4fbd-8e2d-a2440225f93a}
6.2 {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}
6.3 {1f676c76-80e1-4239-95bb-83d0f6d0da78}
10.0 {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
LIST
manifest_ids=$( (grep -ao 'supportedOS Id="{[^}]*}"' "$image" || true) | sed 's/.*Id="//; s/"$//' |
  tr '\n' ' ')
[ "$(echo $manifest_ids)" = "$(echo $expected_ids)" ] ||
  failures+=("manifest supportedOS [$manifest_ids], expected [$expected_ids]")
grep -aq 'requestedExecutionLevel level="asInvoker"' "$image" || failures+=("manifest not asInvoker")

resources=$("$windres" -i "$image" -O rc 2>/dev/null) || failures+=("no resources readable")
grep -qE "FILEVERSION +${version//./, *}\$" <<<"$resources" || failures+=("no FILEVERSION $version")
grep -q 'BLOCK "040904[Ee]4"' <<<"$resources" || failures+=("no 040904E4 string block")
grep -q 'VALUE "LegalCopyright", "Copyright (c) 2026 Yastrel. MIT License."' <<<"$resources" ||
  failures+=("no LegalCopyright naming the MIT licence")
grep -qE "VALUE \"FileVersion\", \"$version\"" <<<"$resources" || failures+=("no FileVersion string")

if [ "${#failures[@]}" -gt 0 ]; then
  for failure in "${failures[@]}"; do echo "$name: $failure"; done
  exit 1
fi
echo "$name: claims Windows $oldest, imports nothing newer, no time stamp, manifest and version agree"

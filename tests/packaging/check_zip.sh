#!/bin/bash
# Checks the portable Windows ZIP: exactly both programs, the licence and the readme, the two
# texts in CRLF, the licence the project's own, the readme naming the oldest Windows.
# Then checks both programs' images (check_windows_image.sh) against OLDEST and VERSION, and
# that the shipped window stays within its size goal of 320 KB.
# Usage: check_zip.sh ZIP LICENSE OLDEST_WINDOWS_NAME OBJDUMP WINDRES OLDEST VERSION
set -euo pipefail
zip=$1 licence=$2 oldest_name=$3 objdump=$4 windres=$5 oldest=$6 version=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check_zip: $*" >&2
  exit 1
}

names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$names" = "LICENSE.txt README.txt XOLRC.exe xolrc-cli.exe " ] || fail "holds: $names"
unzip -q "$zip" -d "$work"
for text in LICENSE.txt README.txt; do
  lines=$(wc -l <"$work/$text")
  crlf=$(grep -c $'\r$' "$work/$text" || true)
  [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] || fail "$text: $crlf of $lines lines end in CRLF"
done
tr -d '\r' <"$work/LICENSE.txt" | cmp -s - "$licence" || fail "LICENSE.txt is not $licence"
grep -q "MIT License" "$work/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
grep -q "$oldest_name" "$work/README.txt" || fail "README.txt does not name $oldest_name"
grep -q "xolrc-cli create" "$work/README.txt" || fail "README.txt does not show the CLI"
echo "the ZIP holds: $names"
# No entry carries the builder's user or group: every Info-ZIP Unix field (0x7875, 4-byte ids)
# holds 0 and 0.
owners=$(od -An -tx1 -v "$zip" | tr -d ' \n' |
  grep -o '75780b000104[0-9a-f]\{8\}04[0-9a-f]\{8\}' | sort -u || true)
for owner in $owners; do
  [ "$owner" = 75780b000104000000000400000000 ] ||
    fail "an entry carries user and group ids (Info-ZIP field $owner)"
done
window_bytes=$(stat -c %s "$work/XOLRC.exe")
[ "$window_bytes" -le 327680 ] || fail "XOLRC.exe is $window_bytes bytes, more than 320 KB"
echo "XOLRC.exe: $window_bytes bytes (at most 327680)"
status=0
for image in XOLRC.exe xolrc-cli.exe; do
  bash "$(dirname "$0")/check_windows_image.sh" "$objdump" "$windres" "$work/$image" "$oldest" \
    "$version" || status=1
done
exit "$status"

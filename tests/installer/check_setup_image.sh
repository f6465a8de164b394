#!/bin/bash
# Checks setup.exe as Explorer's Properties show it: version information naming the product,
# its version and the copyright, in US English; and the tool's icon as its own.
# Usage: check_setup_image.sh SETUP.exe VERSION COPYRIGHT WINDRES ICON.ico
set -euo pipefail
setup=$1 version=$2 copyright=$3 windres=$4 icon=$5
failures=()

resources=$("$windres" -i "$setup" -O rc 2>/dev/null) || failures+=("no resources readable")
grep -qE "FILEVERSION +${version//./, *}\$" <<<"$resources" || failures+=("no FILEVERSION $version")
grep -qE "PRODUCTVERSION +${version//./, *}\$" <<<"$resources" ||
  failures+=("no PRODUCTVERSION $version")
for pair in "ProductName=XOL Run Create" "ProductVersion=$version" "FileVersion=$version" \
  "CompanyName=Yastrel" "FileDescription=XOL Run Create Setup" "LegalCopyright=$copyright"; do
  grep -qF "VALUE \"${pair%%=*}\", \"${pair#*=}\"" <<<"$resources" ||
    failures+=("no ${pair%%=*} \"${pair#*=}\"")
done
grep -q 'BLOCK "0409' <<<"$resources" || failures+=("no US English string block")

# The icon's images are the .ico's own: the first image's bytes stand in setup.exe.
first_offset=$(od -An -tu4 -j18 -N4 "$icon" | tr -d ' ')
first_size=$(od -An -tu4 -j14 -N4 "$icon" | tr -d ' ')
image_hex=$(dd if="$icon" bs=1 skip="$first_offset" count="$first_size" 2>/dev/null | od -An -v -tx1 |
  tr -d ' \n')
od -An -v -tx1 "$setup" | tr -d ' \n' | grep -qF "$image_hex" ||
  failures+=("the tool's icon is not setup.exe's")

if [ ${#failures[@]} -gt 0 ]; then
  printf 'check_setup_image: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "check_setup_image: version $version, the copyright and the tool's icon are in $(basename "$setup")"

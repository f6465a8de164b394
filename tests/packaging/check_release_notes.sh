#!/bin/sh
# Checks that the release is told alike everywhere: the newest CHANGELOG.md entry, the newest
# AppStream release and the man pages' headers name the build's version, and the changelog and
# AppStream give it the same date. Usage: check_release_notes.sh VERSION CHANGELOG METAINFO PAGE...
set -eu
version=$1 changelog=$2 metainfo=$3
shift 3
status=0

newest=$(sed -n 's/^## \([0-9][0-9.]*\) - \([0-9-]*\)$/\1 \2/p' "$changelog" | head -n 1)
release=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo" | head -n 1)
[ "${newest%% *}" = "$version" ] || { echo "CHANGELOG.md's newest entry is \"$newest\", not $version"; status=1; }
[ "$release" = "$newest" ] || { echo "AppStream's newest release \"$release\" is not \"$newest\""; status=1; }
for page in "$@"; do
  grep -q "^\.TH .* \"[a-z-]* $version\" " "$page" || { echo "$page's header does not name $version"; status=1; }
done
[ "$status" -eq 0 ] && echo "version $version, released ${newest#* }: told alike"
exit "$status"

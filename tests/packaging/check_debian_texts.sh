#!/bin/sh
# debian/'s texts agree with their sources: debian/changelog is what
# packaging/debian-changelog.cmake writes from CHANGELOG.md (with debian/control's Maintainer),
# its newest entry is VERSION, and debian/copyright's licence text is LICENSE's.
# Usage: check_debian_texts.sh SOURCE_DIR VERSION
set -eu
source_dir=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

maintainer=$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")
cmake -DCHANGELOG="$source_dir/CHANGELOG.md" -DOUTPUT="$work/changelog" -DPACKAGE=xolrc \
    "-DMAINTAINER=$maintainer" -P "$source_dir/packaging/debian-changelog.cmake"
if ! diff -u "$source_dir/debian/changelog" "$work/changelog"; then
    echo "debian/changelog is not what CHANGELOG.md gives; write it anew from the tree's top with"
    echo "  cmake -DCHANGELOG=CHANGELOG.md -DOUTPUT=debian/changelog -DPACKAGE=xolrc \\"
    echo "    \"-DMAINTAINER=$maintainer\" -P packaging/debian-changelog.cmake"
    status=1
fi
newest=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[ "$newest" = "$version" ] || { echo "debian/changelog's newest entry is $newest, not $version"; status=1; }

# The Expat text of the stand-alone licence paragraph (after the last "License: Expat"),
# unfolded, against LICENSE's terms.
awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
    "$source_dir/debian/copyright" | sed -e 's/^ //' -e 's/^\.$//' >"$work/copyright-terms"
sed -n '/^Permission/,$p' "$source_dir/LICENSE" >"$work/licence-terms"
if ! diff -u "$work/licence-terms" "$work/copyright-terms"; then
    echo "debian/copyright's Expat text is not LICENSE's"
    status=1
fi
grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")\$" \
    "$source_dir/debian/copyright" || { echo "debian/copyright's holder is not LICENSE's"; status=1; }
[ "$status" -eq 0 ] && echo "debian/changelog and debian/copyright agree with CHANGELOG.md and LICENSE"
exit "$status"

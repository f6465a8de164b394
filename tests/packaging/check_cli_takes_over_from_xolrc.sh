#!/bin/sh
# xolrc 1.0.0.0, the first release, was one package holding /usr/bin/xolrc-cli, its man page
# and its completion, which are xolrc-cli's now. So that an upgrade from it does not stop at a
# file conflict, xolrc-cli of every later release breaks and replaces the xolrc before the
# first release after 1.0.0.0. No relation can tell that xolrc 1.0.0.0 from this tree's while
# the two share a version, so the check asks for them once debian/changelog has a release
# after 1.0.0.0, and names the lines it needs.
# Usage: check_cli_takes_over_from_xolrc.sh SOURCE_DIR
set -eu
source_dir=$1
one_package=1.0.0.0

first_split=""
for version in $(dpkg-parsechangelog -l "$source_dir/debian/changelog" --all -S Version); do
    if dpkg --compare-versions "$version" gt "$one_package"; then first_split=$version; fi
done
if [ -z "$first_split" ]; then
    echo "no release after $one_package yet: xolrc-cli needs no Breaks or Replaces of xolrc"
    exit 0
fi

# xolrc-cli's stanza, its continuation lines joined to their fields.
stanza=$(awk '/^Package: /{take = ($2 == "xolrc-cli")} take' "$source_dir/debian/control" |
    grep -v '^#' | sed -e ':a' -e 'N' -e '$!ba' -e 's/\n[ \t]\+/ /g')
status=0
for field in Breaks Replaces; do
    value=$(printf '%s\n' "$stanza" | sed -n "s/^$field: *//p")
    if ! printf '%s\n' "$value" | tr ',' '\n' | grep -qx " *xolrc (<< $first_split) *"; then
        echo "xolrc-cli's $field does not name xolrc (<< $first_split), the xolrc that held" \
            "/usr/bin/xolrc-cli: add \"$field: xolrc (<< $first_split)\" to its stanza"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "xolrc-cli breaks and replaces xolrc (<< $first_split)"
exit "$status"

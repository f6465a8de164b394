#!/bin/bash
# scripts/release refuses a tree whose path the build cannot take, naming the path in its
# message; a path with spaces and non-ASCII letters it takes (and goes on to look for
# debian/changelog, which the bare copy of the script lacks).
# Usage: check_release_path.sh RELEASE-SCRIPT
set -uo pipefail
release=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# run_in NAME: runs a copy of the script as NAME/scripts/release; sets $out and $rc.
run_in() {
    mkdir -p "$work/$1/scripts"
    cp "$release" "$work/$1/scripts/release"
    out=$(env -u SOURCE_DATE_EPOCH bash "$work/$1/scripts/release" --skip-deps 2>&1)
    rc=$?
}
for name in 'semi;colon' 'equals=sign' 'double"quote' 'back\slash' 'dollar$sign' $'line\nbreak'; do
    run_in "$name"
    if [ "$rc" -eq 0 ] || [[ $out != *"cannot build in \"$work/$name\""* ]]; then
        echo "in \"$work/$name\": exit $rc, said: $out"
        status=1
    fi
done
for name in 'with space/and deeper' 'ünïcödé folder' ' leading space'; do
    run_in "$name"
    if [[ $out == *"cannot build in"* ]] || [[ $out != *"cannot read the release's date"* ]]; then
        echo "in \"$work/$name\": refused or failed otherwise: $out"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "scripts/release names the paths it cannot take and takes the others"
exit "$status"

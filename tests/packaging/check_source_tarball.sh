#!/bin/bash
# Checks the release's source tarball as a packager of another distribution meets it: it
# unpacks into one folder named for the version, holds the build's top files and debian/,
# every entry belongs to root with the release's time and no write bit for others, and it
# holds nothing a build leaves (build/, dist/, .git). Usage: check_source_tarball.sh TARBALL TOP
set -euo pipefail
tarball=$1 top=$2
fail() {
  echo "check_source_tarball: $*" >&2
  exit 1
}
listing=$(tar --numeric-owner -tvJf "$tarball") || fail "tar cannot read $tarball"
names=$(tar -tJf "$tarball")
outside=$(grep -v "^$top/" <<<"$names" | grep -vx "$top/\?" || true)
[ -z "$outside" ] || fail "entries outside $top/: $outside"
for file in CMakeLists.txt CMakePresets.json LICENSE README.md debian/control debian/rules \
  debian/changelog debian/source/format generator cli app; do
  grep -qE "^$top/$file/?\$" <<<"$names" || fail "no $file in it"
done
stray=$(grep -E "^$top/(build|dist|\.git|obj-[^/]*)(/|\$)" <<<"$names" || true)
[ -z "$stray" ] || fail "it holds what a build leaves: $(head -n 3 <<<"$stray")"
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[ "$owners" = 0/0 ] || fail "entries owned by $(echo $owners)"
writable=$(awk '$1 ~ /^.{8}w/ {print $6}' <<<"$listing" | head -n 3)
[ -z "$writable" ] || fail "writable by others: $writable"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tar -xJf "$tarball" -C "$scratch" "$top/debian/changelog"
release_day=$(date -u -d "$(dpkg-parsechangelog -l "$scratch/$top/debian/changelog" -S Date)" +%F)
later=$(awk -v day="$release_day" '$4 > day {print $6}' <<<"$listing" | head -n 3)
[ -z "$later" ] || fail "entries later than the release's day $release_day: $later"
echo "$(wc -l <<<"$names") entries under $top/, with debian/, owned by root, none later than $release_day"

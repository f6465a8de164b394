#!/bin/bash
# Checks the released Debian packages the way a distribution does: lintian finds nothing (no
# error, warning, info or pedantic tag) in either, xolrc-cli holds the command-line tool with
# its man page and completion and needs no Qt, xolrc holds the window with its desktop files,
# depends on Qt and recommends the designed fonts and xolrc-cli, both man pages open with man,
# and appstreamcli compose, offline, yields the component with its icon.
# Usage: check_deb.sh WINDOW.deb CLI.deb
set -euo pipefail
deb=$(realpath "$1")
cli_deb=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check_deb: $*" >&2
  exit 1
}

tags=$(lintian --info --pedantic --display-experimental \
  "$deb" "$cli_deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$tags" ] || fail "lintian: $tags"

[ "$(dpkg-deb -f "$cli_deb" Package)" = xolrc-cli ] || fail "$cli_deb is not xolrc-cli"
cli_contents=$(dpkg-deb -c "$cli_deb" | awk '{print $6}' | grep -v '/$')
expected_cli=$(printf './usr/%s\n' bin/xolrc-cli share/bash-completion/completions/xolrc-cli \
  share/doc/xolrc-cli/changelog.gz share/doc/xolrc-cli/copyright share/lintian/overrides/xolrc-cli \
  share/man/man1/xolrc-cli.1.gz)
[ "$cli_contents" = "$expected_cli" ] || fail "xolrc-cli holds $(echo $cli_contents), not $(echo $expected_cli)"
# The CLI's dependencies are libc's and the C++ run-time's only.
cli_depends=$(dpkg-deb -f "$cli_deb" Depends Recommends | sed -e 's/^[A-Za-z]*: //' -e 's/([^)]*)//g' |
  tr ',|' '\n\n' | tr -d ' ' | grep . | sort -u | tr '\n' ' ')
[ "$cli_depends" = "libc6 libgcc-s1 libstdc++6 " ] || fail "xolrc-cli depends on $cli_depends"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
grep -q xolrc-cli <<<"$contents" && fail "the window's package holds a file of xolrc-cli"
for file in usr/bin/xolrc usr/share/applications/xolrc.desktop \
  usr/share/metainfo/io.github.yastrel.xolrc.metainfo.xml usr/share/man/man1/xolrc.1.gz \
  usr/share/doc/xolrc/copyright usr/share/doc/xolrc/changelog.gz \
  usr/share/icons/hicolor/scalable/apps/xolrc.svg; do
  grep -qx "./$file" <<<"$contents" || fail "not in the package: $file"
done
for size in 16 24 32 48 64 128 256; do
  grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/xolrc.png" <<<"$contents" ||
    fail "no ${size}x${size} icon"
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no dependency on Qt Widgets"
dpkg-deb -f "$deb" Recommends | grep -qw fonts-liberation ||
  fail "does not recommend fonts-liberation, the fonts the window is laid out for"
dpkg-deb -f "$deb" Recommends | grep -qw xolrc-cli || fail "xolrc does not recommend xolrc-cli"
dpkg-deb -f "$deb" Maintainer | grep -qx 'Yastrel <[^@ ]*@yastrel\.github\.io>' ||
  fail "Maintainer not in the AppStream id's domain"

dpkg-deb -x "$deb" "$work/root"
dpkg-deb -x "$cli_deb" "$work/root"
for page in xolrc xolrc-cli; do
  shown=$(MANPATH="$work/root/usr/share/man" MANWIDTH=80 man "$page" 2>&1 | col -b) ||
    fail "man $page does not open"
  grep -q "^NAME" <<<"$shown" || fail "man $page shows no NAME section"
done
for package in xolrc xolrc-cli; do
  gzip -dc "$work/root/usr/share/doc/$package/changelog.gz" | head -1 | grep -q '^xolrc (1\.0\.0\.0) ' ||
    fail "$package's changelog does not start with 1.0.0.0"
done

appstreamcli compose --no-net --no-color --origin xolrc --prefix=/usr \
  --result-root="$work/compose" "$work/root" >"$work/compose.log" 2>&1 ||
  fail "appstreamcli compose failed: $(cat "$work/compose.log")"
catalog=$(find "$work/compose" -name 'xolrc.xml.gz')
[ -n "$catalog" ] || fail "compose wrote no catalog: $(cat "$work/compose.log")"
gzip -dc "$catalog" >"$work/catalog.xml"
grep -q '<id>io.github.yastrel.xolrc</id>' "$work/catalog.xml" ||
  fail "the component is not in the catalog: $(cat "$work/compose.log")"
grep -q '<icon type="cached"' "$work/catalog.xml" || fail "the component has no icon"
grep -q '<project_license>MIT</project_license>' "$work/catalog.xml" || fail "no project licence"
grep -q '<release .*version="1.0.0.0"' "$work/catalog.xml" || fail "no release 1.0.0.0"
grep -q '<screenshot' "$work/catalog.xml" || fail "no screenshots"
find "$work/compose" -path '*icons*' -name '*.png' | grep -q . || fail "compose cached no icon"
echo "lintian clean; every file in its package; no Qt for the CLI; man pages open; compose yields the component with its icon"

#!/bin/sh
# Runs a program under a fontconfig configuration that offers the fonts of one family's Debian
# packages and no other (fonts-dejavu-core, as a stock Debian has; the Liberation fonts, whose
# metrics the window is designed for), with the system's own rules from /etc/fonts/conf.d.
# PACKAGES names them, separated by spaces; those of them not installed are left out, since
# releases split a family otherwise (Debian 13 has Liberation Sans Narrow in a package of its
# own, Debian 12 in fonts-liberation), but one at least must be.
# Usage: with_only_fonts.sh PACKAGES PROGRAM [ARGUMENTS...]
set -eu
package=$1
shift
files=$(for name in $package; do dpkg-query -L "$name" 2>/dev/null; done | grep -E '\.(ttf|otf)$' || true)
if [ -z "$files" ]; then
    echo "with_only_fonts.sh: none of $package is installed; scripts/install-deps.sh linux installs it" >&2
    exit 1
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/fonts"
for file in $files; do
    ln -s "$file" "$folder/fonts/"
done
cat >"$folder/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$folder/fonts</dir>
  <cachedir>$folder/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
FONTCONFIG_FILE=$folder/fonts.conf
export FONTCONFIG_FILE
others=$(fc-list --format '%{file}\n' | grep -v "^$folder/fonts/" || true)
if [ -n "$others" ]; then
    echo "with_only_fonts.sh: fonts beyond $package are offered:" >&2
    echo "$others" >&2
    exit 1
fi
status=0
"$@" || status=$?
exit "$status"

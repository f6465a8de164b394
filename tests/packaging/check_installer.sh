#!/bin/bash
# Installs the Windows installer silently under Wine, in a fresh prefix of its own, checks
# what it put in place (both programs, the licence and the readme, the Start-menu shortcut,
# the Add/Remove Programs entry with version and icon), runs the installed xolrc-cli.exe once,
# uninstalls silently and checks that nothing of it is left.
# Usage: check_installer.sh SETUP.exe VERSION
set -euo pipefail
setup=$(realpath "$1")
version=$2

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY  # nothing is shown in a silent run
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "check_installer: $*" >&2
  exit 1
}
# Every Wine process of the prefix has ended (the uninstaller runs on as a copy of itself).
settle() { timeout 120 wineserver -w || fail "Wine processes still running after 120 s"; }
listing() { (cd "$WINEPREFIX/drive_c" && find . | sort); }
key_exists() { wine reg query "$1" >/dev/null 2>&1; }

wineboot -i >/dev/null 2>&1
settle
listing >"$work/before.txt"

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\XOL Run Create'
vendor_key='HKLM\Software\Yastrel'
program_dir="$WINEPREFIX/drive_c/Program Files/XOL Run Create"

wine "$setup" /S || fail "the silent install failed ($?)"
settle
for file in XOLRC.exe xolrc-cli.exe LICENSE.txt README.txt Uninstall.exe; do
  [ -f "$program_dir/$file" ] || fail "not installed: $file"
done
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/*' -name 'XOL Run Create.lnk')
[ -n "$shortcut" ] || fail "no Start-menu shortcut \"XOL Run Create\""
grep -aq 'XOLRC.exe' "$shortcut" || fail "the shortcut does not lead to XOLRC.exe"
entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r') || fail "no Add/Remove Programs entry"
grep -Eq "DisplayVersion +REG_SZ +$version\$" <<<"$entry" || fail "no DisplayVersion $version: $entry"
grep -Eq 'DisplayIcon +REG_SZ +C:\\Program Files\\XOL Run Create\\XOLRC.exe$' <<<"$entry" ||
  fail "no DisplayIcon: $entry"
grep -Eq 'DisplayName +REG_SZ +XOL Run Create$' <<<"$entry" || fail "no DisplayName: $entry"

# The installed command-line tool works.
reported=$(wine "C:\\Program Files\\XOL Run Create\\xolrc-cli.exe" --version | tr -d '\r')
[ "$reported" = "xolrc-cli $version" ] || [ "$reported" = "$version" ] ||
  fail "xolrc-cli.exe --version says \"$reported\""
wine "C:\\Program Files\\XOL Run Create\\xolrc-cli.exe" create -p notepad.exe -c notes.txt \
  -o 'C:\check.run' || fail "the installed xolrc-cli.exe could not write a run program"
[ "$(stat -c %s "$WINEPREFIX/drive_c/check.run")" -eq 3773 ] || fail "the run program is not 3,773 bytes"
rm "$WINEPREFIX/drive_c/check.run"

wine "C:\\Program Files\\XOL Run Create\\Uninstall.exe" /S || fail "the silent uninstall failed ($?)"
settle
# The uninstaller runs from a copy in the user's temporary folder, which Windows deletes at the
# next restart: restart the prefix so that it does.
wineboot -r >/dev/null 2>&1
settle
key_exists "$uninstall_key" && fail "the Add/Remove Programs entry is still there"
key_exists "$vendor_key" && fail "the vendor's key $vendor_key is still there"
# NSIS leaves the emptied folder of that copy ("~nsuN.tmp"); it holds nothing of the product.
listing | grep -v '/Temp/~nsu[0-9A-Za-z]*\.tmp$' >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/left.txt"; then
  cat "$work/left.txt"
  fail "the uninstaller left files behind"
fi
echo "installed, ran xolrc-cli.exe and uninstalled silently; nothing left behind"

#!/bin/bash
# Installs the released Windows installer silently under Wine, in a fresh prefix of its own,
# checks what it put in place (both programs, the licence and the readme, the one Start-menu
# shortcut, the Add/Remove Programs entry with the values Windows documents), runs the
# installed xolrc-cli.exe once, uninstalls silently and checks that nothing of it is left.
# The prefix's architecture is WINEARCH's (win32 when unset); folders and keys are read
# where a 32-bit program finds them (Program Files (x86) and the 32-bit registry view on
# 64-bit Windows). The installer's whole life cycle is tested in tests/installer.
# Usage: check_installer.sh SETUP.exe VERSION
set -euo pipefail
setup=$(realpath "$1")
version=$2

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEARCH=${WINEARCH:-win32} WINEDEBUG=-all
# No Mono or Gecko prompts, and no menu entries on the host for the installer's shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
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
# NSIS leaves the emptied folder of the uninstaller's copy ("~nsuN.tmp"); it holds nothing.
listing() {
  (cd "$WINEPREFIX/drive_c" && find . \( -type d -empty -path '*/Temp/~nsu*.tmp' \) -o -print |
    sort)
}
reg32() { wine reg "$@" /reg:32 2>/dev/null | tr -d '\r'; }
key_exists() { reg32 query "$1" >/dev/null; }

wineboot -i >/dev/null 2>&1
settle
listing >"$work/before.txt"

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\XOL Run Create'
vendor_key='HKLM\Software\Yastrel'
program_files=$(reg32 query 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir |
  sed -n 's/^ *ProgramFilesDir *REG_SZ *//p')
folder="$program_files\\XOL Run Create"
program_dir=$(winepath -u "$folder" | tr -d '\r')

wine "$setup" /S || fail "the silent install failed ($?)"
settle
for file in XOLRC.exe xolrc-cli.exe LICENSE.txt README.txt Uninstall.exe; do
  [ -f "$program_dir/$file" ] || fail "not installed in $folder: $file"
done
added=$(diff "$work/before.txt" <(listing) | sed -n 's/^> //p' | grep 'Start Menu' || true)
[ "$added" = "./ProgramData/Microsoft/Windows/Start Menu/Programs/XOL Run Create.lnk" ] ||
  fail "the Start menu gained: $added"
grep -aq 'XOLRC.exe' "$WINEPREFIX/drive_c/${added#./}" || fail "the shortcut does not lead to XOLRC.exe"
entry=$(reg32 query "$uninstall_key") || fail "no Add/Remove Programs entry"
expect() { grep -qF "$1" <<<"$entry" || fail "the entry has no \"$1\": $entry"; }
expect "DisplayName    REG_SZ    XOL Run Create"
expect "DisplayVersion    REG_SZ    $version"
expect "Publisher    REG_SZ    Yastrel"
expect "DisplayIcon    REG_SZ    $folder\\XOLRC.exe"
expect "InstallLocation    REG_SZ    $folder"
expect "UninstallString    REG_SZ    \"$folder\\Uninstall.exe\""
expect "NoModify    REG_DWORD    0x1"
expect "NoRepair    REG_DWORD    0x1"
expect "EstimatedSize    REG_DWORD    0x"

# The installed command-line tool works.
reported=$(wine "$folder\\xolrc-cli.exe" --version | tr -d '\r')
[ "$reported" = "xolrc-cli $version" ] || [ "$reported" = "$version" ] ||
  fail "xolrc-cli.exe --version says \"$reported\""
wine "$folder\\xolrc-cli.exe" create -p notepad.exe -c notes.txt \
  -o 'C:\check.run' || fail "the installed xolrc-cli.exe could not write a run program"
[ "$(stat -c %s "$WINEPREFIX/drive_c/check.run")" -eq 3773 ] || fail "the run program is not 3,773 bytes"
rm "$WINEPREFIX/drive_c/check.run"

wine "$folder\\Uninstall.exe" /S || fail "the silent uninstall failed ($?)"
settle
# The uninstaller runs from a copy in the user's temporary folder, which Windows deletes at the
# next restart: restart the prefix so that it does.
wineboot -r >/dev/null 2>&1
settle
key_exists "$uninstall_key" && fail "the Add/Remove Programs entry is still there"
key_exists "$vendor_key" && fail "the vendor's key $vendor_key is still there"
listing >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/left.txt"; then
  cat "$work/left.txt"
  fail "the uninstaller left files behind"
fi
echo "installed, ran xolrc-cli.exe and uninstalled silently; nothing left behind"

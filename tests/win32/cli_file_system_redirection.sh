#!/bin/sh
# Where xolrc-cli.exe's run program lands when its path names the system folder. A 64-bit
# Windows sends a 32-bit program's C:\windows\system32 to SysWOW64 and offers the true
# system32 as C:\windows\Sysnative; a 32-bit Windows writes into system32 and has no
# Sysnative. Either way show reads back what create wrote, and the bytes are those of a run
# program written to an ordinary folder.
# Usage: cli_file_system_redirection.sh <wine runner> <xolrc-cli.exe>
# The prefix, and whether it is 64-bit, come from the runner's environment (XOLRC_WINEARCH).
# shellcheck disable=SC1003
set -u
wine_run=$1
windows_cli=$2

prefix=$("$wine_run" --prefix)
system=$prefix/drive_c/windows
name="xolrc-redirection-$$.RUN"
work=$(mktemp -d "${TMPDIR:-/tmp}/xolrc-redirection.XXXXXX")
cleanup() {
  rm -rf "$work"
  rm -f "$system/system32/$name" "$system/syswow64/$name"
}
trap cleanup EXIT INT TERM

failures=0
fail() {
  printf '%s\n' "FAIL $*"
  failures=$((failures + 1))
}

cli() {
  "$wine_run" "$windows_cli" "$@" 2>"$work/stderr" | tr -d '\r'
}

reference="$work/reference.RUN"
cli create -p NOTEPAD.EXE -c 'C:\notes.txt' -o "Z:$(printf '%s' "$reference" | tr '/' '\\')" >/dev/null
[ -s "$reference" ] || fail "no reference run program: $(cat "$work/stderr")"

# Where a path in the system folder ends on the Unix side: "lands", or "refused".
# Usage: check <Windows folder> <Unix folder it must land in, or "refused">
check() {
  folder=$1 want=$2
  for other in system32 syswow64; do rm -f "$system/$other/$name"; done
  cli create -p NOTEPAD.EXE -c 'C:\notes.txt' -o "$folder\\$name" >/dev/null
  landed=""
  for other in system32 syswow64; do
    if [ -e "$system/$other/$name" ]; then landed="$landed $other"; fi
  done
  landed=${landed# }
  if [ "$want" = refused ]; then
    if [ -n "$landed" ]; then
      fail "$folder: refused on this Windows, but the run program is in $landed"
    elif ! grep -q "^xolrc-cli: Cannot create file " "$work/stderr"; then
      fail "$folder: no file error: $(cat "$work/stderr")"
    else
      printf '%s\n' "ok   $folder: refused, as this Windows has no such folder"
    fi
    return
  fi
  if [ "$landed" != "$want" ]; then
    fail "$folder: the run program is in \"$landed\", not in $want ($(cat "$work/stderr"))"
    return
  fi
  if ! cmp -s "$reference" "$system/$want/$name"; then
    fail "$folder: the run program differs from the one written to an ordinary folder"
    return
  fi
  shown=$(cli show "$folder\\$name")
  # show prints the path as written: a backslash before "n" starts no escape.
  if [ "$shown" != "$(printf 'program: NOTEPAD.EXE\ncmdline: C:\\notes.txt')" ]; then
    fail "$folder: show reads back \"$shown\""
    return
  fi
  printf '%s\n' "ok   $folder: in $want, and show reads it back"
}

case ${XOLRC_WINEARCH:-win32} in
  win64)
    check 'C:\windows\system32' syswow64
    check 'C:\windows\Sysnative' system32
    ;;
  *)
    [ ! -e "$system/syswow64" ] || fail "a 32-bit Windows with a SysWOW64 folder: is $prefix 64-bit?"
    check 'C:\windows\system32' system32
    check 'C:\windows\Sysnative' refused
    ;;
esac

[ "$failures" -eq 0 ]

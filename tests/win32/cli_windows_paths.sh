#!/bin/sh
# xolrc-cli.exe takes paths as a Windows user writes them: one that starts with "/" is a path
# on the current drive (no "/" options), "*" and "?" in show's names match files as in any
# Windows program, "/?" asks for the help, and a path is printed as written, its
# backslashes single.
# Usage: cli_windows_paths.sh <wine runner> <xolrc-cli.exe>
set -u
wine_run=$1
windows_cli=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/xolrc-paths.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
failures=0
fail() {
  printf '%s\n' "FAIL $*"
  failures=$((failures + 1))
}
# Runs the tool in the work folder (Z:, the current drive); stdout with CRLF taken off,
# stderr in $work/stderr, the exit code in $status.
cli() {
  out=$(cd "$work" && "$wine_run" "$windows_cli" "$@" 2>"$work/stderr")
  status=$?
  out=$(printf '%s' "$out" | tr -d '\r')
  err=$(tr -d '\r' <"$work/stderr")
}
windows() {
  printf 'Z:%s' "$1" | tr '/' '\\'
}

# A path that starts with "/": Z:'s folders as the Unix side names them.
cli create -p A.EXE -o "$work/W.RUN"
[ "$status" -eq 0 ] && [ -s "$work/W.RUN" ] || fail "create -o $work/W.RUN: $status $err"
cli create -p B.EXE -o "$work/W2.RUN"
cli show "$work/W.RUN"
[ "$status" -eq 0 ] && [ "$out" = "$(printf 'program: A.EXE\ncmdline: ')" ] ||
  fail "show $work/W.RUN: $status \"$out\" $err"
cli show W.RUN "$work/W2.RUN"
[ "$status" -eq 0 ] && [ "$(printf '%s\n' "$out" | grep -c '^program:')" -eq 2 ] ||
  fail "show W.RUN $work/W2.RUN: $status \"$out\" $err"

# Wildcards, in the current folder and in a named one; a name that matches nothing stays.
touch "$work/other.txt"
cli show '*.RUN'
wanted=$(printf 'file: W.RUN\nprogram: A.EXE\ncmdline: \nfile: W2.RUN\nprogram: B.EXE\ncmdline: ')
[ "$status" -eq 0 ] && [ "$out" = "$wanted" ] || fail "show *.RUN: $status \"$out\" $err"
folder=$(windows "$work")
cli show "$folder\\W*.RUN"
[ "$status" -eq 0 ] && printf '%s\n' "$out" | grep -qxF "file: $folder\\W2.RUN" ||
  fail "show $folder\\W*.RUN: $status \"$out\" $err"
cli show "$folder\\W?.RUN"
[ "$status" -eq 0 ] && [ "$out" = "$(printf 'program: B.EXE\ncmdline: ')" ] ||
  fail "show $folder\\W?.RUN: $status \"$out\" $err"
cli show 'none*.RUN'
[ "$status" -eq 2 ] && printf '%s' "$err" | grep -qF 'Cannot open file none*.RUN' ||
  fail "show none*.RUN: $status $err"

# "/?" is the help; "/json" is no option but a file's name.
cli /?
[ "$status" -eq 0 ] && printf '%s' "$out" | grep -q '^Usage: xolrc-cli ' || fail "/?: $status $err"
cli show /json
[ "$status" -eq 2 ] && printf '%s' "$err" | grep -qF 'Cannot open file /json' ||
  fail "show /json: $status $err"

# Paths print as written.
cli create -o 'Z:\nodir\a.RUN'
[ "$status" -eq 2 ] && printf '%s' "$err" | grep -qF 'Cannot create file Z:\nodir\a.RUN: ' ||
  fail "create -o Z:\\nodir\\a.RUN: $status $err"
cli create -c 'C:\notes.txt' -o "$work/N.RUN"
cli show "$work/N.RUN"
[ "$out" = "$(printf 'program: \ncmdline: C:\\notes.txt')" ] || fail "show of C:\\notes.txt: \"$out\""

# A second drive letter on one folder (as subst or a mapped drive gives one): a new file named
# through C: and through the letter is one output of a batch, refused before anything is
# written. The letter is one the prefix does not have, taken away again at the end.
prefix=$("$wine_run" --prefix)
letter=
for candidate in m n o p q r s t u v w x y; do
  if [ ! -e "$prefix/dosdevices/$candidate:" ] && [ ! -L "$prefix/dosdevices/$candidate:" ]; then
    letter=$candidate
    break
  fi
done
shared=xolrc-drives-$$
mkdir "$prefix/drive_c/$shared"
if [ -z "$letter" ] || ! ln -s "$prefix/drive_c/$shared" "$prefix/dosdevices/$letter:"; then
  fail "no drive letter to give the folder C:\\$shared"
else
  trap 'rm -f "$prefix/dosdevices/$letter:"; rm -rf "$prefix/drive_c/$shared" "$work"' EXIT INT TERM
  printf 'C:\\%s\\a.RUN\tA.EXE\t\n%s:\\a.RUN\tB.EXE\t\n' "$shared" "$letter" >"$work/drives.tsv"
  cli create --batch drives.tsv
  [ "$status" -eq 64 ] &&
    printf '%s\n' "$err" | grep -qxF "xolrc-cli: line 2: OUTPUT $letter:\\a.RUN is also the output of line 1" &&
    [ ! -e "$prefix/drive_c/$shared/a.RUN" ] ||
    fail "create --batch of C:\\$shared\\a.RUN and $letter:\\a.RUN: $status $err"
fi

[ "$failures" -eq 0 ] && echo "paths as a Windows user writes them"
exit "$failures"

#!/bin/sh
# The same run programs from both builds of xolrc-cli: each row of inputs is written by the
# Linux CLI and by xolrc-cli.exe under Wine; the files (or the refusals) must be identical.
# Usage: cli_identity.sh <linux xolrc-cli> <wine runner> <xolrc-cli.exe>
# Texts in single quotes are meant literally, backslashes and dollars included:
# shellcheck disable=SC1003,SC2016
set -u
linux_cli=$1
wine_run=$2
windows_cli=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/xolrc-identity.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# Wine shows the Unix root as drive Z:.
windows_path() {
  printf 'Z:%s' "$1" | tr '/' '\\'
}

failures=0
row=0
check() {
  row=$((row + 1))
  name=$1 expected=$2 program=$3 cmdline=$4
  linux_file="$work/linux-$row.RUN"
  windows_file="$work/windows-$row.RUN"
  "$linux_cli" create -p "$program" -c "$cmdline" -o "$linux_file" >/dev/null 2>&1
  linux_status=$?
  "$wine_run" "$windows_cli" create -p "$program" -c "$cmdline" \
    -o "$(windows_path "$windows_file")" >/dev/null 2>&1
  windows_status=$?
  if [ "$linux_status" -ne "$expected" ] || [ "$windows_status" -ne "$expected" ]; then
    echo "FAIL $name: exit codes Linux $linux_status, Windows $windows_status, want $expected"
    failures=$((failures + 1))
  elif [ -e "$linux_file" ] || [ -e "$windows_file" ]; then
    if cmp -s "$linux_file" "$windows_file"; then
      echo "ok   $name: identical ($(wc -c <"$linux_file") bytes)"
    else
      echo "FAIL $name: the files differ"
      cmp "$linux_file" "$windows_file" 2>&1 | head -3
      failures=$((failures + 1))
    fi
  else
    echo "ok   $name: both refused with exit code $linux_status"
  fi
}

p40=PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP
c80=CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC

# name, expected exit code (0 written, 64 refused), program, command line; the texts are
# taken literally (no expansion, backslashes as they stand).
check "both empty" 0 "" ""
check "program and command line" 0 "NOTEPAD.EXE" "C:\\AUTOEXEC.BAT"
check "exactly the widths" 0 "$p40" "$c80"
check "code page 1252 letters" 0 "café €" "naïve – œ ß Ž"
check "spaces kept" 0 "  A B  " " /x  /y "
check "quotes and backslashes" 0 'RUN "ME".EXE' 'C:\dir\ "a b" x\\"y\'
check "shell characters" 0 '%PATH%^&|<>!' '$HOME `x` ; * ? ~'
check "program over 40" 64 "${p40}X" ""
check "command line over 80" 64 "" "${c80}X"
check "a letter 1252 cannot hold" 64 "Жук" ""

echo "$row rows, $failures failed"
[ "$failures" -eq 0 ]

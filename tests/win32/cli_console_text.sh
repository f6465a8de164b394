#!/bin/sh
# What xolrc-cli.exe prints to a console shows every character as it is: on a terminal
# (script(1) gives Wine's console one), "café" and a path with backslashes read as typed,
# whatever the console's code page.
# Usage: cli_console_text.sh <wine runner> <xolrc-cli.exe>
set -u
wine_run=$1
windows_cli=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/xolrc-console.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
file=$(printf 'Z:%s' "$work/c.RUN" | tr '/' '\\')
"$wine_run" "$windows_cli" create -p 'café' -c 'C:\notes.txt' -o "$file" </dev/null >/dev/null ||
  { echo "FAIL create"; exit 1; }

# The console's output as the terminal got it, without its cursor controls and line ends.
shown=$(LC_ALL=C.UTF-8 timeout 60 script -qec "\"$wine_run\" \"$windows_cli\" show '$file'" /dev/null </dev/null |
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r')
wanted=$(printf 'program: café\ncmdline: C:\\notes.txt')
if [ "$shown" != "$wanted" ]; then
  printf 'FAIL the console shows:\n%s\nwanted:\n%s\n' "$shown" "$wanted"
  exit 1
fi
echo "the console shows the texts as they are"

#!/bin/sh
# Checks a man page against its program's --help: the page renders without a warning, and
# every option, command and exit code the help names is in the page, and every option the
# page names is in the help. Usage: check_man_page.sh PAGE PROGRAM [COMMAND...]
set -eu
page=$1
program=$2
shift 2

warnings=$(GROFF_NO_SGR=1 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || true
if [ -n "$warnings" ]; then
  echo "$page renders with warnings:"
  echo "$warnings"
  exit 1
fi
rendered=$(GROFF_NO_SGR=1 MANWIDTH=200 MAN_KEEP_FORMATTING=0 man -l "$page" 2>/dev/null | col -bx)

help=$("$program" --help)
for command in "$@"; do
  help="$help
$("$program" "$command" --help)"
done

# Options: words of the form -x or --word at the start of a help line or after ", ".
options() { grep -oE '(^|[ ,[|])--?[A-Za-z][A-Za-z-]*' | sed 's/^[ ,[|]*//' | sort -u; }
status=0
for option in $(printf '%s\n' "$help" | options); do
  if ! printf '%s\n' "$rendered" | grep -qE -- "(^|[^A-Za-z-])$option([^A-Za-z-]|$)"; then
    echo "in --help but not in $page: $option"
    status=1
  fi
done
# Options the page names in its synopsis and option lists, which the program must know.
for option in $(printf '%s\n' "$rendered" | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p;/^OPTIONS/,/^[A-Z]/p' | options); do
  if ! printf '%s\n' "$help" | grep -qE -- "(^|[^A-Za-z-])$option([^A-Za-z-]|$)"; then
    echo "in $page but not in --help: $option"
    status=1
  fi
done
for command in "$@"; do
  if ! printf '%s\n' "$rendered" | grep -qw -- "$command"; then
    echo "command not in $page: $command"
    status=1
  fi
done
# Exit codes: the help's "  N   text" lines under "Exit codes:".
codes=$(printf '%s\n' "$help" | sed -n '/^Exit codes:/,/^$/p' | sed -n 's/^  *\([0-9][0-9]*\)  .*/\1/p' | sort -u)
[ -n "$codes" ] || { echo "$program --help lists no exit codes"; exit 1; }
page_codes=$(printf '%s\n' "$rendered" | sed -n '/^EXIT STATUS/,/^[A-Z]/p' | sed -n 's/^  *\([0-9][0-9]*\)  .*/\1/p' | sort -u)
for code in $codes; do
  if ! printf '%s\n' "$page_codes" | grep -qx "$code"; then
    echo "exit code $code in --help but not in $page"
    status=1
  fi
done
for code in $page_codes; do
  if ! printf '%s\n' "$codes" | grep -qx "$code"; then
    echo "exit code $code in $page but not in --help"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "$page agrees with $program --help"
exit "$status"

#!/bin/sh
# xolrc-cli.exe's file errors on a Japanese Windows: the system's reason comes in Japanese,
# whose sentences end in "。", and the line ends with the reason's last word all the same, as
# in English. Run with the Japanese locale (LC_ALL=ja_JP.UTF-8, from which Wine takes the
# language); a reason in another language fails the test rather than pass it.
# Usage: cli_reason_in_japanese.sh <wine runner> <xolrc-cli.exe>
# The backslash in single quotes is meant literally:
# shellcheck disable=SC1003
set -u
wine_run=$1
windows_cli=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/xolrc-japanese.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
missing=$(printf 'Z:%s' "$work/missing/out.RUN" | tr '/' '\\')

failures=0
# Usage: check <what> <the line before the reason> <arguments...>
check() {
  what=$1 start=$2
  shift 2
  "$wine_run" "$windows_cli" "$@" >/dev/null 2>"$work/stderr"
  line=$(tr -d '\r' <"$work/stderr")
  reason=${line#"$start: "}
  if [ "$reason" = "$line" ] || [ -z "$reason" ]; then
    printf 'FAIL %s: no reason after "%s": %s\n' "$what" "$start" "$line"
  elif printf '%s' "$reason" | LC_ALL=C grep -q '^[ -~]*$'; then
    printf 'FAIL %s: the reason is not in Japanese (is ja_JP.UTF-8 generated?): %s\n' "$what" "$line"
  elif printf '%s' "$reason" | grep -q '\(。\|．\|\.\)$'; then
    printf 'FAIL %s: the reason keeps its full stop: %s\n' "$what" "$line"
  else
    printf 'ok   %s: %s\n' "$what" "$line"
    return
  fi
  failures=$((failures + 1))
}

# The CLI prints the name as written (no backslash of it stands before another or before
# x and two hex digits).
shown_missing=$missing
check create "xolrc-cli: Cannot create file $shown_missing" create -o "$missing"
check show "xolrc-cli: Cannot open file $shown_missing" show "$missing"

[ "$failures" -eq 0 ]

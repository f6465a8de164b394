#!/bin/bash
# Checks, in an installed system, that bash-completion finds xolrc-cli's completion on its own
# (loaded on demand, as an interactive shell does at the first Tab) and that it offers what
# each place takes, a file name with a space as one word. Prints one line per check; exits
# non-zero if one fails.
# Usage: completion_check.sh (bash-completion and the package installed)
set -uo pipefail
status=0
report() {  # report OK WHAT [DETAIL]
  if [ "$1" = 0 ]; then printf 'ok      %s\n' "$2"; else
    printf 'FAILED  %s%s\n' "$2" "${3:+ ($3)}"
    status=1
  fi
}

# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
# The function bash calls for a command with no completion of its own yet: it loads the
# command's file from the completions folder.
loader=$(complete -p -D 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$loader" ]
report $? "bash-completion sets up its on-demand loader" "$loader"
COMP_WORDS=(xolrc-cli "")
COMP_CWORD=1
COMP_LINE="xolrc-cli "
COMP_POINT=${#COMP_LINE}
"$loader" xolrc-cli "" xolrc-cli >/dev/null 2>&1
function=$(complete -p xolrc-cli 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$function" ]
report $? "bash-completion loads the completion of xolrc-cli on demand" "$(complete -p xolrc-cli 2>&1)"
[ -n "$function" ] || exit 1

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch NOTES.RUN

expect() {  # expect "<words typed>" "<completions wanted, sorted, each ended by |>"
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" xolrc-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | tr '\n' '|')
  [ "$got" = "$2" ]
  report $? "after \"$1\" the completion offers \"$2\"" "offered \"$got\""
}
touch "my notes.RUN"
expect "xolrc-cli " "--help|--version|create|show|"
expect "xolrc-cli cr" "create|"
expect "xolrc-cli create --o" "--output|"
expect "xolrc-cli create --output NO" "NOTES.RUN|"
expect "xolrc-cli show NO" "NOTES.RUN|"
# A name with a space is one word to complete, not two.
expect "xolrc-cli show my" "my notes.RUN|"
exit "$status"

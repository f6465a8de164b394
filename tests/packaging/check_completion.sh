#!/bin/bash
# Checks the bash completion of xolrc-cli: the commands first, each command's options after
# it, file names where a file goes. Usage: check_completion.sh COMPLETION-SCRIPT
set -euo pipefail
# shellcheck source=/dev/null
source "$1"
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
touch NOTES.RUN

status=0
expect() {  # expect "<words typed>" "<completions wanted>"
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _xolrc_cli
  if [ "${COMPREPLY[*]}" != "$2" ]; then
    echo "after \"$1\": \"${COMPREPLY[*]}\", wanted \"$2\""
    status=1
  fi
}
expect "xolrc-cli " "create show --help --version"
expect "xolrc-cli cr" "create"
expect "xolrc-cli create --o" "--output"
expect "xolrc-cli create -" "--program --cmdline --output --help"
expect "xolrc-cli create --output NO" "NOTES.RUN"
expect "xolrc-cli create --program " ""
expect "xolrc-cli show NO" "NOTES.RUN"
expect "xolrc-cli show -" "--help"
[ "$status" -eq 0 ] && echo "the completion offers what each place takes"
exit "$status"

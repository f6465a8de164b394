#!/bin/bash
# Drives the bash completion of xolrc-cli with bash-completion loaded and the script found by
# its loader under the name it is installed as: the commands first, each command's options
# after it and none a second time, file names where a file goes, nothing after show's file.
# Then types into an interactive bash on a terminal (script(1)), where readline quotes and
# unquotes: file names with spaces, typed with a backslash or in quotes, complete as one word.
# The commands and options it must offer are the ones xolrc-cli's --help lists, so that one
# the completion lacks fails here.
# Usage: check_completion.sh COMPLETION-SCRIPT XOLRC-CLI [BASH-COMPLETION]
set -uo pipefail
script=$(realpath "$1")
program=$2
bash_completion=${3:-/usr/share/bash-completion/bash_completion}

# The long spelling of every option a help lists under "Options:", and the commands it lists
# under "Subcommands:", sorted and joined by "|".
help_options() {
    "$program" "$@" --help | sed -n '/^Options:$/,/^$/p' | sed -n 's/^  \(-[^ ]*\).*/\1/p' |
        tr ',' '\n' | grep -- '^--' | LC_ALL=C sort | paste -sd '|'
}
help_commands() {
    "$program" --help | sed -n '/^Subcommands:$/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' |
        LC_ALL=C sort | paste -sd '|'
}
tool_options=$(help_options)
create_options=$(help_options create)
show_options=$(help_options show)
commands=$(help_commands)
for listed in "$tool_options" "$create_options" "$show_options" "$commands"; do
    [ -n "$listed" ] || { echo "$program --help lists no commands or options here"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/user/completions" "$work/files/my dir"
ln -s "$script" "$work/user/completions/xolrc-cli"

# bash-completion's own loader finds the script on first use, as in an interactive shell.
export BASH_COMPLETION_USER_DIR="$work/user"
# shellcheck source=/dev/null
source "$bash_completion" || { echo "cannot load $bash_completion"; exit 1; }
_completion_loader xolrc-cli
function=$(complete -p xolrc-cli 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "bash-completion did not load a completion for xolrc-cli"; exit 1; }

cd "$work/files" || exit 1
touch NOTES.RUN "my notes.RUN" OTHER.TXT

status=0
# expect WANTED WORD... : completes the last WORD (the one under the cursor) after the others
# and wants WANTED, the completions sorted and joined by "|".
expect() {
    local wanted=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" xolrc-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | paste -sd '|')
    if [ "$got" != "$wanted" ]; then
        echo "after \"${COMP_LINE}\": \"$got\", wanted \"$wanted\""
        status=1
    fi
}
# The commands and the options of no command.
expect "$(printf '%s\n' "$tool_options" "$commands" | tr '|' '\n' | LC_ALL=C sort | paste -sd '|')" \
    xolrc-cli ""
expect "create" xolrc-cli cr
expect "$tool_options" xolrc-cli -
# Each command's options, and each option once only (by either spelling).
expect "$create_options" xolrc-cli create -
expect "--output" xolrc-cli create --o
expect "--cmdline|--help|--output" xolrc-cli create --program notepad.exe ""
expect "--cmdline|--help" xolrc-cli create -p notepad.exe -o NOTES.RUN -
expect "--help" xolrc-cli create --program=a --cmdline b --output c ""
# A batch goes with none of the single file's options, and they not with it.
expect "--help" xolrc-cli create --batch LIST.TSV -
expect "NOTES.RUN" xolrc-cli create --batch NO
# An option's value: a file name for --output, nothing for the texts.
expect "NOTES.RUN" xolrc-cli create --output NO
expect "my dir|my notes.RUN" xolrc-cli create -o my
expect "" xolrc-cli create --program ""
expect "" xolrc-cli create --cmdline ""
# show's files, spaces and all as one word, as many as are given; --json once.
expect "NOTES.RUN" xolrc-cli show NO
expect "my dir|my notes.RUN" xolrc-cli show my
expect "$show_options" xolrc-cli show -
expect "my dir|my notes.RUN" xolrc-cli show NOTES.RUN my
expect "--help" xolrc-cli show --json NOTES.RUN -
# A command given twice is no command: the second is one of show's files.
expect "NOTES.RUN" xolrc-cli show create NO

# The same through readline: each line is typed with its <Tab>s and run, and the stand-in
# xolrc-cli prints the words it got, one "<word>" a line.
cat >"$work/bashrc" <<RC
source "$bash_completion"
PS1='$ '
bind 'set bell-style none'
bind 'set enable-bracketed-paste off'
bind 'set page-completions off'
bind 'set completion-query-items 1000'
xolrc-cli() { printf '<%s>' "\$@"; echo; }
RC
typed=(
    $'xolrc-cli show my\\ n\t'
    $'xolrc-cli show "my n\t'
    $'xolrc-cli create --output=my\\ n\t'
    $'xolrc-cli cr\t'
    $'xolrc-cli show NOTES.RUN my\\ n\t'
    $'xolrc-cli create -p a --cmdline b -o c --h\t'
)
wanted=(
    '<show><my notes.RUN>'
    '<show><my notes.RUN>'
    '<create><--output=my notes.RUN>'
    '<create>'
    '<show><NOTES.RUN><my notes.RUN>'
    '<create><-p><a><--cmdline><b><-o><c><--help>'
)
got=$( (printf '%s\n' "${typed[@]}"; echo exit) |
    timeout 30 script -q -e -c "bash --noprofile --rcfile '$work/bashrc' -i" /dev/null |
    tr -d '\r' | grep '^<')
for i in "${!typed[@]}"; do
    line=$(sed -n "$((i + 1))p" <<<"$got")
    if [ "$line" != "${wanted[i]}" ]; then
        echo "typed \"${typed[i]}\": ran \"$line\", wanted \"${wanted[i]}\""
        status=1
    fi
done

[ "$status" -eq 0 ] && echo "the completion offers what each place takes"
exit "$status"

#!/bin/bash
# One path of the installer's life cycle under Wine, in a fresh prefix of its own: silent
# installs (into Program Files and into a folder with a space), upgrades from an older
# version, a move to another folder, uninstalls, and the wizard worked from another process
# (cancelled at each step, or run to the end); and the installs that must stop, with their
# exit codes (a folder that cannot be written, a /D= folder that cannot be one, a file held by
# another program, the tool running, a newer version installed). Every path ends with one install, one entry and one
# shortcut, or with the prefix as it was.
#
# The prefix's architecture is WINEARCH's, else that of the prefix WINEPREFIX names, else
# win32; the Windows version is XOLRC_WINDOWS_VERSION's (winecfg -v), else Wine's default.
# Paths are checked where Windows reports them: the Program Files folder of 32-bit
# programs ("Program Files (x86)" on 64-bit Windows) and the 32-bit view of the registry.
# Usage: installer_lifecycle.sh SCENARIO SETUP VERSION OLD_SETUP OLD_VERSION WIZARD_DRIVER [PREFIXES]
# PREFIXES: the folder where installer_prefix.sh made this run's prefix, copied for the
# scenario; without it a prefix is made for the scenario alone.
# A scenario that shows windows fails without an X display: scripts/test-windows.sh starts one.
set -euo pipefail
scenario=$1
# A command that ends the script through set -e says which it was.
trap 'echo "installer_lifecycle ($scenario): line $LINENO: \"$BASH_COMMAND\" failed ($?)" >&2' ERR
setup=$(realpath "$2")
version=$3
old_setup=$(realpath "$4")
old_version=$5
driver=$(realpath "$6")

case $scenario in
  wizard_* | *_while_the_tool_runs_*) if [ -z "${DISPLAY:-}" ]; then
    # A failure, by hand as in the test command: a suite run without a display never reads
    # as passed.
    echo "installer_lifecycle: $scenario works the wizard and needs an X display" \
      "(DISPLAY); scripts/test-windows.sh starts one" >&2
    exit 1
  fi ;;
  *) unset DISPLAY WAYLAND_DISPLAY ;;  # nothing is shown in a silent run
esac

# The full-disk scenario mounts a small tmpfs: in a mount namespace of its own, which ends
# with it, Wine and all.
if [ "$scenario" = silent_install_onto_a_full_disk ] && [ -z "${XOLRC_OWN_MOUNTS:-}" ]; then
  XOLRC_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

# shellcheck source=installer_prefix.sh
. "$(dirname "$0")/installer_prefix.sh"
arch=$(installer_prefix_arch)
# The run's prefix, made by the suite's fixture (else a new one is made here).
prefixes=${7:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/xolrc-installer.XXXXXX")
export WINEPREFIX="$work/prefix" WINEARCH=$arch WINEDEBUG=-all
# No Mono or Gecko install prompts, and no menu entries made on the host for the shortcuts
# the installer makes (winemenubuilder writes them under the caller's HOME).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  wineserver -k 2>/dev/null || true
  if [ -n "${XOLRC_OWN_MOUNTS:-}" ]; then umount "$WINEPREFIX/drive_c/Full disk" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "installer_lifecycle ($scenario, $WINEARCH): $*" >&2
  exit 1
}
# Every Wine process of the prefix has ended (an uninstaller runs on as a copy of itself).
settle() { timeout 120 wineserver -w || fail "Wine processes still running after 120 s"; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }

if [ -n "$prefixes" ]; then
  run_prefix=$(installer_prefix_in "$prefixes")
  [ -f "$run_prefix/system.reg" ] ||
    fail "no prefix for this run at $run_prefix (the fixture installer.prefix_for_the_run makes it)"
  cp -a "$run_prefix" "$WINEPREFIX"
else
  make_installer_prefix "$WINEPREFIX" || fail "the prefix could not be made"
fi

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\XOL Run Create'
wow64_uninstall_key='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\XOL Run Create'
product_key='HKLM\Software\Yastrel\XOL Run Create'
# The 32-bit view: the installer is a 32-bit program.
reg32() { wine reg "$@" /reg:32 2>/dev/null | tr -d '\r'; }
value_of() { reg32 query "$1" /v "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
key_exists() { reg32 query "$1" >/dev/null; }
environment_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
machine_path() { value_of "$environment_key" Path; }
# How many entries of the machine PATH name FOLDER.
path_entries_for() { tr ';' '\n' <<<"$(machine_path)" | grep -cixF -e "$1" -e "$1\\" || true; }
path_as_made=$(machine_path)
[ -n "$path_as_made" ] || fail "no machine PATH in the registry"
program_files=$(value_of 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir)
[ -n "$program_files" ] || fail "no ProgramFilesDir in the registry"
if [ "$WINEARCH" = win64 ]; then
  [ "$program_files" = 'C:\Program Files (x86)' ] ||
    fail "32-bit programs' Program Files is \"$program_files\" in a 64-bit prefix"
fi
default_folder="$program_files\\XOL Run Create"
custom_folder='C:\My Tools\XOL RC'
other_folder='C:\Tools\XOL Run Create'
start_menu=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
start_menu_listing() { (cd "$start_menu" && find . -mindepth 1 | sort); }
start_menu_as_made=$(start_menu_listing)

# Runs an installer or an uninstaller and waits for it; "/D=" and "_?=" are passed unquoted,
# spaces and all, as NSIS reads them. Prints nothing; returns the program's exit code.
run() { wine "$driver" "$@" -- >/dev/null 2>&1; }
# Runs a program that must stop, and checks its exit code once it has ended (other Wine
# processes may run on). Usage: expect_exit CODE WHAT PROGRAM...
expect_exit() {
  local expected=$1 what=$2 status=0
  shift 2
  run "$@" || status=$?
  [ "$status" -eq "$expected" ] || fail "$what ended with exit code $status, not $expected"
}
install_silently() {
  local installer=$1 folder=${2:-}
  if [ -n "$folder" ]; then
    run "$installer" /S "/D=$folder" || fail "the silent install into $folder failed ($?)"
  else
    run "$installer" /S || fail "the silent install of $installer failed ($?)"
  fi
  settle
}
install_silently_with_options() {
  local installer=$1
  shift
  run "$installer" /S "$@" || fail "the silent install of $installer $* failed ($?)"
  settle
}
uninstall_silently() {
  wine "$1\\Uninstall.exe" /S || fail "the silent uninstall of $1 failed ($?)"
  settle
  # The uninstaller runs from a copy in the temporary folder, which Windows deletes at the
  # next restart: restart the prefix so that it does.
  wineboot -r >/dev/null 2>&1
  settle
}

# The install in FOLDER is whole and the only one: its files (the readme of VERSION's
# installer), one entry naming it with every value Windows documents, and one shortcut.
expect_install() {
  local folder=$1 expected_version=$2 readme=$3 dir
  dir=$(unix_path "$folder")
  for file in XOLRC.exe xolrc-cli.exe LICENSE.txt README.txt Uninstall.exe; do
    [ -f "$dir/$file" ] || fail "not installed in $folder: $file"
  done
  cmp -s "$dir/README.txt" "$readme" || fail "$folder holds another version's README.txt"
  local entry
  entry=$(reg32 query "$uninstall_key") || fail "no Add/Remove Programs entry"
  expect_value() {
    grep -Eq "^ +$1 +$2 +$3\$" <<<"$entry" || fail "the entry has no $1 $2 \"$3\": $entry"
  }
  local quoted_folder=${folder//\\/\\\\}
  quoted_folder=${quoted_folder//(/\\(}
  quoted_folder=${quoted_folder//)/\\)}
  expect_value DisplayName REG_SZ 'XOL Run Create'
  expect_value DisplayVersion REG_SZ "${expected_version//./\\.}"
  expect_value Publisher REG_SZ Yastrel
  expect_value DisplayIcon REG_SZ "$quoted_folder\\\\XOLRC\\.exe"
  expect_value InstallLocation REG_SZ "$quoted_folder"
  expect_value UninstallString REG_SZ "\"$quoted_folder\\\\Uninstall\\.exe\""
  expect_value NoModify REG_DWORD 0x1
  expect_value NoRepair REG_DWORD 0x1
  local size
  size=$(sed -n 's/^ *EstimatedSize *REG_DWORD *//p' <<<"$entry")
  [ -n "$size" ] || fail "the entry has no EstimatedSize"
  local files_kb
  files_kb=$(du -k --apparent-size -c "$dir/XOLRC.exe" "$dir/xolrc-cli.exe" "$dir/LICENSE.txt" \
    "$dir/README.txt" | tail -1 | cut -f1)
  [ $((size)) -ge $((files_kb - 4)) ] && [ $((size)) -le $((files_kb + 4)) ] ||
    fail "EstimatedSize is $((size)) KB, the files take $files_kb KB"
  if [ "$WINEARCH" = win64 ]; then
    # Seen from 64-bit programs, the entry is under Wow6432Node, and only there.
    wine reg query "$wow64_uninstall_key" >/dev/null 2>&1 ||
      fail "no entry under HKLM\\Software\\Wow6432Node"
    wine reg query "$uninstall_key" /reg:64 >/dev/null 2>&1 &&
      fail "the entry is in the 64-bit view of the registry"
  fi
  [ "$(reg32 query "$product_key" /ve | sed -n 's/^ *([^)]*) *REG_SZ *//p')" = "$folder" ] ||
    fail "$product_key does not name $folder"
  # The Start menu holds the tool's shortcut alone, at its top, leading to this folder.
  local added
  added=$(comm -13 <(echo "$start_menu_as_made") <(start_menu_listing))
  [ "$added" = "./XOL Run Create.lnk" ] || fail "the Start menu gained: $added"
  grep -aqF "$folder\\XOLRC.exe" "$start_menu/XOL Run Create.lnk" ||
    fail "the shortcut does not lead to $folder\\XOLRC.exe"
  # Scripts find xolrc-cli: the folder is on the machine PATH, once.
  [ "$(path_entries_for "$folder")" = 1 ] ||
    fail "the machine PATH does not name $folder once: $(machine_path)"
}
expect_no_install_in() {
  local dir
  dir=$(unix_path "$1")
  [ ! -e "$dir" ] || fail "$1 is still there: $(ls -A "$dir" | tr '\n' ' ')"
}
# What the user has: every file's name in drive_c, the installed files' bytes, and the
# software keys of the registry.
snapshot() {
  local name=$1
  # NSIS leaves the emptied folder of the uninstaller's copy ("~nsuN.tmp") in the temporary
  # folder; empty, it holds nothing of the product.
  (cd "$WINEPREFIX/drive_c" && find . \( -type d -empty -path '*/Temp/~nsu*.tmp' \) -o -print |
    sort) >"$work/$name.files"
  for folder in "$default_folder" "$custom_folder"; do
    local dir
    dir=$(unix_path "$folder")
    if [ -d "$dir" ]; then (cd "$dir" && md5sum -- *) >>"$work/$name.files"; fi
  done
  wine reg export 'HKLM\Software' "$work/$name.hklm" /y >/dev/null 2>&1 ||
    fail "reg export HKLM\\Software failed"
  wine reg export 'HKCU\Software' "$work/$name.hkcu" /y >/dev/null 2>&1 ||
    fail "reg export HKCU\\Software failed"
  for file in "$work/$name.hklm" "$work/$name.hkcu"; do
    iconv -f UTF-16LE -t UTF-8 "$file" | tr -d '\r' >"$file.txt"
  done
}
expect_unchanged_since() {
  snapshot now
  local differences=""
  for part in files hklm.txt hkcu.txt; do
    if ! diff "$work/$1.$part" "$work/now.$part" >"$work/diff.$part"; then
      differences+="$(cat "$work/diff.$part")"$'\n'
    fi
  done
  [ -z "$differences" ] || fail "$2:"$'\n'"$differences"
}

# Runs the entry's QuietUninstallString, as a script or a management tool does, and checks
# the exit code it returns. Usage: quiet_uninstall CODE WHAT
quiet_uninstall() {
  local quiet program rest options=() whole
  quiet=$(value_of "$uninstall_key" QuietUninstallString)
  [[ $quiet == \"*\"* ]] || fail "no quoted program in the QuietUninstallString: $quiet"
  program=${quiet#\"}
  program=${program%%\"*}
  rest=${quiet#"\"$program\""}
  # NSIS reads "_?=" whole to the end of the line; the options before it are words.
  whole=""
  if [[ $rest == *"_?="* ]]; then
    whole=_?=${rest#*_\?=}
    rest=${rest%%_\?=*}
  fi
  read -r -a options <<<"$rest"
  local status=0
  run "$program" "${options[@]}" ${whole:+"$whole"} || status=$?
  [ "$status" -eq "$1" ] || fail "$2 ended with exit code $status, not $1"
}

# The wizard, worked as a user would. The installer's own window is titled after its version.
# Usage: wizard [--any-process] PROGRAM STEP...
wizard() {
  local options=()
  if [ "$1" = --any-process ]; then
    options=("$1")
    shift
  fi
  local program=$1
  shift
  local status=0
  wine "$driver" "${options[@]}" "$program" -- "$@" || status=$?
  settle
  return "$status"
}
expect_wizard_cancelled() {
  local status=0
  wizard "$@" || status=$?
  [ "$status" -ne 125 ] || fail "the wizard did not show what a user would see"
  [ "$status" -ne 0 ] || fail "the cancelled wizard reported success"
}
cancel_steps=(press:Cancel "see:Are you sure you want to quit" press:Yes)
upgrade_question=("see:XOL Run Create $old_version is installed in \"$default_folder\""
  "see:Upgrade it to XOL Run Create $version?")

readme=$(dirname "$setup")/files/README.txt
old_readme=$(dirname "$old_setup")/old-files/README.txt
[ -f "$readme" ] && [ -f "$old_readme" ] || fail "no staged readmes beside the installers"

case $scenario in
  silent_install)
    install_silently "$setup"
    expect_install "$default_folder" "$version" "$readme"
    # The installed command-line tool works.
    cli="$default_folder\\xolrc-cli.exe"
    reported=$(wine "$cli" --version | tr -d '\r')
    [ "$reported" = "xolrc-cli $version" ] || fail "xolrc-cli.exe --version says \"$reported\""
    wine "$cli" create -p notepad.exe -c notes.txt -o 'C:\check.run' >/dev/null ||
      fail "the installed xolrc-cli.exe could not write a run program"
    [ "$(stat -c %s "$WINEPREFIX/drive_c/check.run")" -eq 3773 ] ||
      fail "the run program is not 3,773 bytes"
    # Found through the machine PATH, as a script in cmd finds it.
    reported=$(wine cmd.exe /c xolrc-cli --version 2>/dev/null | tr -d '\r')
    [ "$reported" = "xolrc-cli $version" ] ||
      fail "xolrc-cli is not found on the PATH in cmd: \"$reported\""
    ;;
  silent_install_into_a_folder_with_a_space)
    install_silently "$setup" "$custom_folder"
    expect_install "$custom_folder" "$version" "$readme"
    expect_no_install_in "$default_folder"
    ;;
  silent_upgrade)
    install_silently "$old_setup"
    expect_install "$default_folder" "$old_version" "$old_readme"
    install_silently "$setup"
    expect_install "$default_folder" "$version" "$readme"
    ;;
  silent_upgrade_in_a_folder_with_a_space)
    install_silently "$old_setup" "$custom_folder"
    expect_install "$custom_folder" "$old_version" "$old_readme"
    install_silently "$setup"
    expect_install "$custom_folder" "$version" "$readme"
    expect_no_install_in "$default_folder"
    # The upgraded install's uninstaller removes it whole.
    uninstall_silently "$custom_folder"
    # "C:\My Tools" too: the first install created it.
    expect_no_install_in 'C:\My Tools'
    key_exists "$uninstall_key" && fail "the entry is still there after the uninstall"
    [ "$(start_menu_listing)" = "$start_menu_as_made" ] ||
      fail "the Start menu still holds: $(start_menu_listing)"
    ;;
  silent_upgrade_over_the_first_installers_layout)
    # The first installer wrote no InstallLocation (its own key names the folder) and put
    # the shortcut and an Uninstall shortcut into a Start-menu folder named in the entry.
    install_silently "$old_setup" "$custom_folder"
    reg32 delete "$uninstall_key" /v InstallLocation /f >/dev/null
    reg32 add "$uninstall_key" /v StartMenu /d 'XOL Run Create' /f >/dev/null
    mkdir "$start_menu/XOL Run Create"
    cp "$start_menu/XOL Run Create.lnk" "$start_menu/XOL Run Create/Uninstall.lnk"
    mv "$start_menu/XOL Run Create.lnk" "$start_menu/XOL Run Create/"
    settle
    install_silently "$setup"
    expect_install "$custom_folder" "$version" "$readme"
    expect_no_install_in "$default_folder"
    ;;
  silent_move_to_another_folder)
    install_silently "$old_setup" "$custom_folder"
    install_silently "$setup" "$other_folder"
    expect_install "$other_folder" "$version" "$readme"
    expect_no_install_in 'C:\My Tools'
    ;;
  uninstall_leaves_the_prefix_as_it_was)
    snapshot before
    install_silently "$setup"
    expect_install "$default_folder" "$version" "$readme"
    uninstall_silently "$default_folder"
    expect_unchanged_since before "the uninstall left the prefix changed"
    [ "$(machine_path)" = "$path_as_made" ] ||
      fail "the uninstall left the machine PATH changed: $(machine_path)"
    ;;
  copied_folder_uninstaller_keeps_the_install)
    # A copy of the program folder, uninstaller and all: run, it removes its own files and
    # leaves the install, its entry and its shortcut alone.
    install_silently "$setup" "$custom_folder"
    copy=$(unix_path 'C:\Copy of XOL RC')
    cp -a "$(unix_path "$custom_folder")" "$copy"
    uninstall_silently 'C:\Copy of XOL RC'
    expect_no_install_in 'C:\Copy of XOL RC'
    expect_install "$custom_folder" "$version" "$readme"
    ;;
  wizard_cancelled_at_the_upgrade_question)
    install_silently "$old_setup"
    snapshot before
    expect_wizard_cancelled "$setup" "${upgrade_question[@]}" press:No
    expect_unchanged_since before "the wizard cancelled at the upgrade question changed the install"
    expect_install "$default_folder" "$old_version" "$old_readme"
    ;;
  wizard_cancelled_at_the_welcome_page)
    install_silently "$old_setup"
    snapshot before
    expect_wizard_cancelled "$setup" "${upgrade_question[@]}" press:Yes \
      "see:Welcome to XOL Run Create Setup" "${cancel_steps[@]}"
    expect_unchanged_since before "the wizard cancelled at the welcome page changed the install"
    expect_install "$default_folder" "$old_version" "$old_readme"
    ;;
  wizard_cancelled_at_the_licence_page)
    install_silently "$old_setup"
    snapshot before
    expect_wizard_cancelled "$setup" "${upgrade_question[@]}" press:Yes \
      "see:Welcome to XOL Run Create Setup" "press:Next >" "see:License Agreement" \
      "${cancel_steps[@]}"
    expect_unchanged_since before "the wizard cancelled at the licence page changed the install"
    expect_install "$default_folder" "$old_version" "$old_readme"
    ;;
  wizard_cancelled_at_the_folder_page)
    install_silently "$old_setup" "$custom_folder"
    snapshot before
    # The folder page offers the install's own folder.
    expect_wizard_cancelled "$setup" "see:XOL Run Create $old_version is installed in" press:Yes \
      "see:Welcome to XOL Run Create Setup" "press:Next >" "see:License Agreement" \
      "press:I Agree" "see:Choose Install Location" "see:$custom_folder" "${cancel_steps[@]}"
    expect_unchanged_since before "the wizard cancelled at the folder page changed the install"
    expect_install "$custom_folder" "$old_version" "$old_readme"
    ;;
  wizard_cancelled_first_install_leaves_nothing)
    snapshot before
    expect_wizard_cancelled "$setup" "see:Welcome to XOL Run Create Setup" "press:Next >" \
      "see:License Agreement" "press:I Agree" "see:Choose Install Location" \
      "see:$default_folder" "${cancel_steps[@]}"
    expect_unchanged_since before "the wizard cancelled before a first install changed the prefix"
    ;;
  wizard_uninstall_removes_the_install)
    # As Add/Remove Programs starts it: the uninstaller's wizard, which goes on in a copy.
    snapshot before
    install_silently "$setup" "$custom_folder"
    wizard --any-process "$custom_folder\\Uninstall.exe" "see:Uninstall XOL Run Create" \
      "see:$custom_folder" "press:Uninstall" "see:Uninstallation Complete" "press:Close" ||
      fail "the uninstaller's wizard did not end well ($?)"
    wineboot -r >/dev/null 2>&1
    settle
    expect_unchanged_since before "the uninstaller's wizard left the prefix changed"
    ;;
  wizard_uninstall_cancelled_keeps_the_install)
    install_silently "$setup" "$custom_folder"
    snapshot before
    wizard --any-process "$custom_folder\\Uninstall.exe" "see:Uninstall XOL Run Create" \
      "press:Cancel" || true
    # The uninstaller's copy in the temporary folder goes at the next restart.
    wineboot -r >/dev/null 2>&1
    settle
    expect_unchanged_since before "the uninstaller's wizard cancelled changed the install"
    expect_install "$custom_folder" "$version" "$readme"
    ;;
  uninstall_while_the_tool_runs_keeps_the_install)
    install_silently "$setup" "$custom_folder"
    wine "$driver" --leave-running "$custom_folder\\XOLRC.exe" -- "see:Create VEQ Program" ||
      fail "the installed XOLRC.exe did not show its window"
    snapshot before
    # As a script or a management tool runs it: the entry's quiet uninstall command, whose
    # exit code says that nothing was removed.
    quiet_uninstall 3 "the quiet uninstall beside the running tool"
    expect_unchanged_since before "the uninstall beside the running tool changed the install"
    expect_install "$custom_folder" "$version" "$readme"
    # Once the tool has ended, the uninstall goes through.
    wineserver -k
    settle
    uninstall_silently "$custom_folder"
    expect_no_install_in 'C:\My Tools'
    key_exists "$uninstall_key" && fail "the entry is still there after the uninstall"
    ;;
  quiet_uninstall_returns_once_it_has_ended)
    install_silently "$setup" "$custom_folder"
    quiet_uninstall 0 "the quiet uninstall"
    # Returned, it has ended: the programs, the entry, the shortcut and the PATH's entry are
    # gone before anything else runs.
    [ ! -e "$(unix_path "$custom_folder")/XOLRC.exe" ] ||
      fail "XOLRC.exe is still there when the quiet uninstall returned"
    key_exists "$uninstall_key" && fail "the entry is still there when the quiet uninstall returned"
    [ "$(start_menu_listing)" = "$start_menu_as_made" ] ||
      fail "the Start menu still holds: $(start_menu_listing)"
    [ "$(machine_path)" = "$path_as_made" ] || fail "the PATH still names the install: $(machine_path)"
    # Its own file and the folders go once it has ended; its copy in the temporary folder at
    # the next restart.
    settle
    expect_no_install_in 'C:\My Tools'
    ;;
  silent_install_onto_a_full_disk)
    # A real full disk: a 64 KiB tmpfs as C:\Full disk, in this scenario's mount namespace.
    mkdir "$WINEPREFIX/drive_c/Full disk"
    mount -t tmpfs -o size=64k tmpfs "$WINEPREFIX/drive_c/Full disk" ||
      fail "no tmpfs could be mounted as C:\\Full disk"
    snapshot before
    expect_exit 2 "the silent install onto a full disk" "$setup" /S '/D=C:\Full disk\XOL RC'
    settle
    expect_unchanged_since before "the failed install changed the prefix"
    [ "$(machine_path)" = "$path_as_made" ] || fail "the failed install changed the PATH"
    ;;
  silent_install_into_a_folder_that_cannot_be_one_fails)
    # A /D= folder no install can be in: NSIS puts its default folder in its place before the
    # installer sees it, so a silent install went there and said it had done as asked.
    # Each row: the folder, and what is there first; "C:\Not a folder" is a file.
    touch "$WINEPREFIX/drive_c/Not a folder"
    rows=('C:\Not a folder\XOL RC|' 'C:\Not a folder|' 'XOL RC|' 'Q:\XOL RC|'
      'C:\Not a folder\XOL RC|over an install')
    for row in "${rows[@]}"; do
      asked=${row%%|*} first=${row#*|}
      [ -z "$first" ] || install_silently "$old_setup" "$custom_folder"
      snapshot before
      expect_exit 2 "the silent install into \"$asked\" $first" "$setup" /S "/D=$asked"
      settle
      expect_unchanged_since before "the refused install into \"$asked\" changed the prefix"
      expect_no_install_in "$default_folder"
    done
    expect_install "$custom_folder" "$old_version" "$old_readme"
    # A folder that can be one is taken as written, with a final "\\" too.
    uninstall_silently "$custom_folder"
    install_silently "$setup" "$custom_folder\\"
    expect_install "$custom_folder" "$version" "$readme"
    ;;
  silent_upgrade_with_a_file_held_keeps_the_old_install)
    # Another program holds one of the installed files, with no sharing: the upgrade stops,
    # and the old install is whole, not mixed.
    install_silently "$old_setup" "$custom_folder"
    snapshot before
    expect_exit 2 "the silent upgrade with README.txt held" \
      --hold "$custom_folder\\README.txt" "$setup" /S
    settle
    expect_unchanged_since before "the stopped upgrade changed the install"
    expect_install "$custom_folder" "$old_version" "$old_readme"
    # Once the file is let go, the upgrade goes through.
    install_silently "$setup"
    expect_install "$custom_folder" "$version" "$readme"
    ;;
  silent_upgrade_while_the_tool_runs_changes_nothing)
    install_silently "$old_setup" "$custom_folder"
    wine "$driver" --leave-running "$custom_folder\\XOLRC.exe" -- "see:Create VEQ Program" ||
      fail "the installed XOLRC.exe did not show its window"
    snapshot before
    expect_exit 3 "the silent upgrade beside the running tool" "$setup" /S
    expect_unchanged_since before "the silent upgrade beside the running tool changed the install"
    expect_install "$custom_folder" "$old_version" "$old_readme"
    wineserver -k
    settle
    install_silently "$setup"
    expect_install "$custom_folder" "$version" "$readme"
    ;;
  silent_downgrade_only_when_asked_for)
    install_silently "$setup"
    snapshot before
    expect_exit 4 "the silent install over a newer version" "$old_setup" /S
    settle
    expect_unchanged_since before "the refused downgrade changed the install"
    expect_install "$default_folder" "$version" "$readme"
    install_silently_with_options "$old_setup" /ALLOWDOWNGRADE
    expect_install "$default_folder" "$old_version" "$old_readme"
    ;;
  wizard_write_error_offers_retry_or_cancel)
    # In the wizard, a file another program holds: a message with Retry and Cancel, and
    # Cancel stops the install with the old one whole; no Ignore into "installed".
    install_silently "$old_setup" "$custom_folder"
    snapshot before
    status=0
    wine "$driver" --hold "$custom_folder\\README.txt" "$setup" -- \
      "see:XOL Run Create $old_version is installed in" press:Yes \
      "see:Welcome to XOL Run Create Setup" "press:Next >" "see:License Agreement" \
      "press:I Agree" "see:Choose Install Location" "press:Install" \
      "see:could not be replaced" press:Cancel "see:Installation Aborted" press:Cancel || status=$?
    settle
    [ "$status" -ne 125 ] || fail "the wizard did not show what a user would see"
    [ "$status" -eq 2 ] || fail "the wizard's stopped install ended with exit code $status, not 2"
    expect_unchanged_since before "the wizard's stopped install changed the install"
    expect_install "$custom_folder" "$old_version" "$old_readme"
    ;;
  wizard_into_a_folder_that_cannot_be_one_says_so)
    # The wizard, too, names the /D= folder it cannot install in, and stops there, before
    # its pages, with the install there before as it was.
    install_silently "$old_setup" "$custom_folder"
    touch "$WINEPREFIX/drive_c/Not a folder"
    snapshot before
    status=0
    wine "$driver" "$setup" '/D=C:\Not a folder\XOL RC' -- \
      'see:cannot be installed in "C:\Not a folder\XOL RC"' press:OK || status=$?
    settle
    [ "$status" -ne 125 ] || fail "the wizard did not show what a user would see"
    [ "$status" -eq 2 ] || fail "the wizard's refused folder ended with exit code $status, not 2"
    expect_unchanged_since before "the wizard's refused folder changed the install"
    expect_install "$custom_folder" "$old_version" "$old_readme"
    ;;
  wizard_reinstall_names_the_same_version)
    install_silently "$setup"
    snapshot before
    expect_wizard_cancelled "$setup" \
      "see:XOL Run Create $version is already installed in \"$default_folder\": this is the same version." \
      "see:Install XOL Run Create $version again?" press:No
    expect_unchanged_since before "the wizard cancelled at the reinstall question changed the install"
    ;;
  wizard_upgrade_starts_the_tool)
    install_silently "$old_setup" "$custom_folder"
    wizard "$setup" "see:XOL Run Create $old_version is installed in" press:Yes \
      "see:Welcome to XOL Run Create Setup" "press:Next >" "see:License Agreement" \
      "exact:XOL Run Create $version" "press:I Agree" "see:Choose Install Location" "press:Install" \
      "see:Completing XOL Run Create Setup" "see:Start XOL Run Create" "press:Finish" \
      "close:XOL Run Create - by Yastrel" ||
      fail "the wizard's upgrade did not end well ($?)"
    expect_install "$custom_folder" "$version" "$readme"
    expect_no_install_in "$default_folder"
    ;;
  *) fail "no such scenario" ;;
esac
echo "installer_lifecycle: $scenario passed ($WINEARCH)"

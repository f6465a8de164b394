#!/bin/bash
# Installs the packages in a fresh copy of a clean Debian root and checks them as a user meets
# them: xolrc-cli alone brings no Qt library and runs, then with the window apt resolves both,
# the programs run, the CLI writes the same bytes as the host's, the man page
# renders, bash completion works, the window shows its texts whole; then remove and purge leave
# no trace. Prints one line per check; exits non-zero if one fails.
# Run by scripts/test-clean-roots inside a mount and PID namespace of its own, so that the root,
# its mounts and every process started in it end with this script whatever happens.
# Usage: check_root.sh RELEASE ROOT-TARBALL WINDOW.deb CLI.deb HOST-RUN-PROGRAM PROGRAM CMDLINE
set -euo pipefail
release=$1 tarball=$2 package=$3 cli_package=$4 host_run_program=$5 program_text=$6 cmdline_text=$7
here=$(cd "$(dirname "$0")" && pwd)

failures=0
ok() { printf '[%s] ok      %s\n' "$release" "$*"; }
failed() {
  printf '[%s] FAILED  %s\n' "$release" "$*"
  failures=$((failures + 1))
}
# check WHAT COMMAND...: runs the command, says what it checked, keeps its output on failure.
check() {
  local what=$1 output
  shift
  if output=$("$@" 2>&1); then ok "$what"; else
    failed "$what"
    printf '%s\n' "$output" | tail -n 40 | sed 's/^/    | /'
  fi
}
# count_failed OUTPUT: adds the failed checks a check script reported (one if it named none).
count_failed() {
  local count
  count=$(printf '%s\n' "$1" | grep -c '^FAILED' || true)
  failures=$((failures + (count > 0 ? count : 1)))
}
# check_output WHAT EXPECTED COMMAND...: the command succeeds and prints what is expected.
check_output() {
  local what=$1 expected=$2 output
  shift 2
  if output=$("$@" 2>&1) && [ "$output" = "$expected" ]; then ok "$what"; else
    failed "$what"
    printf '%s\n' "${output:-(nothing)}" | tail -n 20 | sed 's/^/    | got: /'
  fi
}
step() { printf '[%s] --- %s\n' "$release" "$*"; }

# shellcheck source=open_root.sh
. "$here/open_root.sh"
open_root "$tarball" memory

# The file list of the root, for comparing it before and after: each path with its type and
# mode, a file's size and content hash, a link's target; the live file systems and the places
# apt and dpkg keep their own records and caches left out. (Caches that triggers write again,
# like the icon cache, get a new time but the same bytes.)
file_list() {
  (cd "$root" && find . -xdev \( -path ./tmp -o -path ./var/tmp -o -path ./run -o -path ./var/log \
    -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg/triggers \
    -o -path './var/lib/dpkg/*-old' -o -path ./var/lib/dpkg/status -o -path ./var/lib/dpkg/available \
    -o -path './var/lib/dpkg/lock*' \) -prune -o \
    -printf '%P\t%y\t%m\t%l\n' | LC_ALL=C sort)
  (cd "$root" && find . -xdev \( -path ./tmp -o -path ./var/tmp -o -path ./run -o -path ./var/log \
    -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg \) -prune -o \
    -type f -print0 | xargs -0 -r md5sum | LC_ALL=C sort -k 2)
}
installed() { [ "$(in_root dpkg-query -W -f '${db:Status-Status}' "$1" 2>/dev/null)" = installed ]; }

deb_name=$(basename "$package")
cli_deb_name=$(basename "$cli_package")
mkdir "$root/tmp/package"
cp "$package" "$cli_package" "$root/tmp/package/"
# Both packages, as a user installs the tool.
install_both="cd /tmp/package && apt -o DPkg::Lock::Timeout=300 install -y ./$cli_deb_name ./$deb_name"
cp -r "$here" "$root/tmp/checks"
cp "$here/../qt/accessibility/atspi_tree.py" "$root/tmp/checks/"

installed_packages() { in_root dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p'; }
step "installing xolrc-cli alone in a clean $release root, as a server or build machine would"
check "apt reads the archive's package lists" apt_in_root update
before_cli=$(installed_packages)
# As a user does: apt with its defaults, so Recommends come too.
check "apt install ./$cli_deb_name resolves and installs" \
  in_root sh -c "cd /tmp/package && apt -o DPkg::Lock::Timeout=300 install -y ./$cli_deb_name"
added=$(comm -13 <(printf '%s\n' "$before_cli") <(installed_packages))
check "xolrc-cli brings no Qt, X or font package: $(echo $added)" \
  sh -c '! printf "%s\n" "$1" | grep -E "^(libqt|qt6|libx|libgl|libegl|fonts-|fontconfig)"' sh "$added"
check_output "xolrc-cli runs alone" "xolrc-cli $(dpkg-deb -f "$cli_package" Version)" \
  in_root xolrc-cli --version

step "installing both packages"
check "apt install ./$cli_deb_name ./$deb_name resolves and installs" in_root sh -c "$install_both"
check "the packages are installed" sh -c 'for p in xolrc xolrc-cli; do
  [ "$(chroot "$1" dpkg-query -W -f "\${db:Status-Status}" "$p")" = installed ] || exit 1; done' sh "$root"
if ! installed xolrc || ! installed xolrc-cli; then
  printf '[%s] FAILED  the other checks need the packages installed; stopping here\n' "$release"
  exit 1
fi
fonts_named=$(dpkg-deb -f "$package" Depends Recommends | grep -ow 'fonts-liberation2\?' | head -n 1 || true)
if [ -n "$fonts_named" ]; then
  check "the package names $fonts_named, and apt installed it" installed "$fonts_named"
else
  failed "the package names its designed fonts (fonts-liberation) in Depends or Recommends"
fi
package_files=$(in_root dpkg-query -L xolrc xolrc-cli)
package_fonts=$(find "$root/usr/share/fonts" -type f 2>/dev/null | sort || true)

step "installing the test's own tools (without their Recommends, so they bring no fonts)"
check "apt installs man-db, bash-completion, Xvfb, ImageMagick, PyQt6 and the accessibility bus" \
  apt_in_root install -y --no-install-recommends man-db bash-completion xvfb xauth imagemagick \
  python3-pyatspi python3-pyqt6 at-spi2-core dbus-daemon dbus-bin
fonts_now=$(find "$root/usr/share/fonts" -type f 2>/dev/null | sort || true)
check "the test's tools added no font to the ones the package brought" \
  diff <(printf '%s\n' "$package_fonts") <(printf '%s\n' "$fonts_now")
printf '[%s]         fonts: %s\n' "$release" \
  "$(printf '%s\n' "$fonts_now" | sed -n 's|.*/||p' | tr '\n' ' ')"

step "the programs"
version=$(dpkg-deb -f "$package" Version)
check_output "xolrc --version prints \"xolrc $version\"" "xolrc $version" in_root xolrc --version
check_output "xolrc-cli --version prints \"xolrc-cli $version\"" "xolrc-cli $version" \
  in_root xolrc-cli --version
mkdir -p "$root/tmp/cli"
check "xolrc-cli create writes a run program" \
  in_root xolrc-cli create -p "$program_text" -c "$cmdline_text" -o /tmp/cli/OUT.RUN
check_output "the run program is 3773 bytes" 3773 stat -c %s "$root/tmp/cli/OUT.RUN"
check "the run program's bytes equal those the host's xolrc-cli writes for the same texts" \
  cmp "$host_run_program" "$root/tmp/cli/OUT.RUN"
# show prints a backslash as it is where it starts no escape, as in these texts' paths.
check_output "xolrc-cli show prints the texts back" \
  "$(printf 'program: %s\ncmdline: %s' "$program_text" "$cmdline_text")" \
  in_root xolrc-cli show /tmp/cli/OUT.RUN

step "the man page and the completion"
check_output "man xolrc-cli renders without a warning" "" \
  in_root sh -c 'MANWIDTH=80 man --warnings xolrc-cli 2>&1 >/dev/null'
page=$(in_root sh -c 'MANWIDTH=80 man xolrc-cli 2>/dev/null | col -bx' || true)
check "man xolrc-cli shows the page: its NAME, and its commands create and show" \
  sh -c 'printf "%s\n" "$1" | grep -q "^NAME" && printf "%s\n" "$1" | grep -qw create &&
    printf "%s\n" "$1" | grep -qw show' sh "$page"
if output=$(in_root bash /tmp/checks/completion_check.sh 2>&1); then :; else count_failed "$output"; fi
printf '%s\n' "$output" | sed "s/^/[$release] /"

# window_under_xvfb [VARIABLE=VALUE...]: the window's check on a screen of its own. In a
# network namespace of its own too: X and D-Bus clients try abstract sockets first, which
# are per network namespace, so the window can reach no display or bus of the host's. What
# the X server said is kept, and shown when the check fails.
window_under_xvfb() {
  local output server_log=/tmp/checks/xvfb.log
  : >"$root$server_log"
  if output=$(unshare --net chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LC_ALL=C.UTF-8 "$@" dbus-run-session -- \
    xvfb-run -a -e "$server_log" -s "-screen 0 1280x1024x24 -nolisten tcp -nolisten local" \
    python3 /tmp/checks/window_check.py /usr/bin/xolrc 2>&1); then :; else
    count_failed "$output"
    output+=$'\n'"the X server said: $(cat "$root$server_log")"
  fi
  printf '%s\n' "$output" | grep -vE '^(dbus-daemon|SpiRegistry|QStandardPaths)' | sed "s/^/[$release] /"
}
step "the window under Xvfb, with the fonts the package brought"
window_under_xvfb
step "the window under Xvfb, with DejaVu only (the package installed without its Recommends)"
window_under_xvfb FONTCONFIG_FILE=/tmp/checks/dejavu-only.conf

step "purging the packages the user installed"
check "apt purge xolrc xolrc-cli removes both" apt_in_root purge -y xolrc xolrc-cli
check "no file of the packages is left" sh -c '
  status=0
  while IFS= read -r path; do
    if { [ -e "$1$path" ] || [ -L "$1$path" ]; } && [ ! -d "$1$path" ]; then
      echo "left: $path"; status=1
    fi
  done <<EOF
$2
EOF
  exit $status' sh "$root" "$package_files"
# (man-db's cache of formatted pages, under /var/cache, is the system's to clean.)
check "nothing named after the package is left in the root (its folders included)" \
  sh -c '! find "$1" -xdev \( -path "$1/tmp" -o -path "$1/var/cache" \) -prune -o -iname "*xolrc*" -print |
    grep .' sh "$root"

step "install, remove and purge once more, comparing the root's file list before and after"
rm -rf "$root/tmp/cli" "$root/tmp/checks"
before=$(file_list)
check "apt install ./$cli_deb_name ./$deb_name installs them again" in_root sh -c "$install_both"
package_files=$(in_root dpkg-query -L xolrc xolrc-cli || true)
conffiles=$(in_root dpkg-query -W -f '${Conffiles}' xolrc xolrc-cli 2>/dev/null | awk '{print $1}' || true)
check "xolrc-cli runs once installed again" in_root xolrc-cli --version
check "apt remove xolrc xolrc-cli removes them" apt_in_root remove -y xolrc xolrc-cli
check "after remove, no file of the packages is left but their configuration files" sh -c '
  status=0
  while IFS= read -r path; do
    if { [ -e "$1$path" ] || [ -L "$1$path" ]; } && [ ! -d "$1$path" ] && ! printf "%s\n" "$3" | grep -qxF "$path"; then
      echo "left: $path"; status=1
    fi
  done <<EOF
$2
EOF
  exit $status' sh "$root" "$package_files" "$conffiles"
for name in xolrc xolrc-cli; do
  state=$(in_root dpkg-query -W -f '${db:Status-Status}' "$name" 2>/dev/null || true)
  if [ "$state" = config-files ]; then
    check "apt purge $name purges its configuration files" apt_in_root purge -y "$name"
  else
    ok "after remove dpkg keeps nothing of $name to purge (dpkg: ${state:-no such package}; it has no configuration files)"
  fi
  check "dpkg knows $name no more" sh -c "! chroot '$root' dpkg-query -W -f '\${db:Status-Status}' $name 2>/dev/null | grep -qv '^not-installed\$'"
done
after=$(file_list)
check "the root's file list after purge is the one before install" \
  diff <(printf '%s\n' "$before") <(printf '%s\n' "$after")

# Processes whose root is this one: a service a package started despite policy-rc.d, or a
# program of the checks that outlived them. (This PID namespace's /proc shows only its own.)
processes_in_root() {
  local dir
  for dir in /proc/[0-9]*; do
    if [ "$(readlink "$dir/root" 2>/dev/null)" = "$root" ]; then
      printf '%s %s\n' "${dir#/proc/}" "$(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null)"
    fi
  done
}
check "no process runs in the root any more (no service was started)" \
  sh -c '[ -z "$1" ] || { printf "%s\n" "$1"; exit 1; }' sh "$(processes_in_root)"

if [ "$failures" -gt 0 ]; then
  printf '[%s] %d check(s) failed\n' "$release" "$failures"
  exit 1
fi
printf '[%s] every check passed\n' "$release"

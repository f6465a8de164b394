#!/bin/bash
# Builds the source package in a fresh copy of a clean Debian root as a distribution's build
# daemon does: apt installs its Build-Depends, a normal user (no root, no sudo) unpacks it and
# runs dpkg-buildpackage -us -uc, and that release's lintian checks the .changes. The mode
# says how much it builds:
#   nocheck       the nocheck profile: the programs and packages, no test
#   tests         with the tests (dh_auto_test runs the whole suite as that user)
#   nocheck+cli   nocheck, then the CLI's suite in a build of its own
# The root with the tools and Build-Depends installed is kept beside the clean root it came
# from, for the next build of the same Build-Depends from that clean root (a new clean root, a
# week later, starts it anew).
# Prints one line per step; exits non-zero if one fails. Run by scripts/check-debian-source
# inside a mount and PID namespace of its own, so the root's mounts and processes end with it.
# Usage: build_in_root.sh RELEASE ROOT-TARBALL DSC MODE JOBS LOG-FOLDER
set -euo pipefail
release=$1 tarball=$2 dsc=$3 mode=$4 jobs=$5 logs=$6
here=$(cd "$(dirname "$0")" && pwd)
lintian_clean=$here/../../scripts/lib/lintian-clean.sh

ok() { printf '[%s] ok      %s\n' "$release" "$*"; }
step() { printf '[%s] --- %s\n' "$release" "$*"; }
# run WHAT LOG COMMAND...: runs the command into its log; on failure shows the log's errors
# and its end and stops here, for every later step needs this one.
run() {
  local what=$1 log=$2 at=$SECONDS
  shift 2
  if "$@" >"$log" 2>&1; then
    ok "$what ($((SECONDS - at)) s)"
  else
    printf '[%s] FAILED  %s; the end of its log:\n' "$release" "$what"
    { grep -E '(error|\*\*\*Failed|FAILED|Timeout)' "$log" | cut -c1-300 | head -n 40; echo ...
      tail -n 15 "$log" | cut -c1-300; } | sed 's/^/    | /'
    echo "    (the whole log: $log)"
    exit 1
  fi
}

name=$(basename "$dsc")
version=$(sed -n 's/^Version: //p' "$dsc")
profile=() apt_profile=()
options="parallel=$jobs"
case $mode in
  nocheck | nocheck+cli) profile=(-Pnocheck) apt_profile=(-P nocheck) options="nocheck $options" ;;
  tests) ;;
  *) echo "build_in_root: no mode $mode" >&2; exit 64 ;;
esac
# ccache, which the build uses where it is installed: a compiler cache of each release's and
# mode's own, kept beside the roots, makes a build of mostly unchanged sources quick.
extra_packages=(ccache)
[ "$mode" != nocheck+cli ] || extra_packages+=(libgtest-dev libgmock-dev locales)

# The prepared root's name: the clean root's time, the Build-Depends and the packages added.
key=$({ stat -c %Y "$tarball"; sed -n '/^Build-Depends/,/^[^ B]/p' "$dsc"; echo "${apt_profile[*]}"
  echo "${extra_packages[*]}"; } | sha256sum | cut -c1-16)
prepared=${tarball%-minbase.tar.gz}-build-$key.tar.gz

# shellcheck source=open_root.sh
. "$here/open_root.sh"
exec 8>"$prepared.lock"
flock 8
if [ -s "$prepared" ]; then
  from_prepared=yes
  open_root "$prepared" disk
  flock -u 8
else
  from_prepared=no
  open_root "$tarball" disk
fi
mkdir -p "$logs"

as_builder() {
  chroot --userspec=2000:2000 "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/home/builder LC_ALL=C.UTF-8 USER=builder LOGNAME=builder CCACHE_DIR=/ccache "$@"
}

step "building the source package in a clean $release root as a normal user ($mode)"
run "apt reads the archive's package lists" "$logs/update" apt_in_root update
if [ "$from_prepared" = yes ]; then
  ok "the tools and Build-Depends are in place already ($(basename "$prepared"))"
else
  mkdir -p "$root/build"
  cp "$dsc" "$root/build/"
  run "apt installs build-essential, dpkg-dev and lintian" "$logs/tools" \
    apt_in_root install -y --no-install-recommends build-essential dpkg-dev fakeroot lintian \
    "${extra_packages[@]}"
  run "apt installs the Build-Depends${profile:+ of the nocheck profile}" "$logs/build-dep" \
    apt_in_root build-dep -y --no-install-recommends "${apt_profile[@]}" "/build/$name"
  rm -rf "$root/build"
  apt_in_root clean
  run "the prepared root is kept for the next build ($(basename "$prepared"))" "$logs/keep" \
    sh -c 'tar --numeric-owner -C "$1" --exclude=./proc/* --exclude=./sys/* --exclude=./dev/* \
      -I "gzip -1" -cf "$2.new" . && mv "$2.new" "$2"' sh "$root" "$prepared"
  flock -u 8
  # Those of clean roots gone since.
  find "$(dirname "$tarball")" -maxdepth 1 -name "$release-build-*.tar.gz" -mtime +7 -delete
fi
# The builder: a user of its own, as on a build daemon.
echo 'builder:x:2000:2000:package builder:/home/builder:/bin/sh' >>"$root/etc/passwd"
echo 'builder:x:2000:' >>"$root/etc/group"
mkdir -p "$root/home/builder" "$root/build"
source_files=$(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* \(.*\)$/\1/p' "$dsc")
cp "$dsc" "$root/build/"
for file in $source_files; do cp "$(dirname "$dsc")/$file" "$root/build/"; done
cp "$lintian_clean" "$root/build/lintian-clean.sh"
chown -R 2000:2000 "$root/home/builder" "$root/build"
compiler_cache=$(dirname "$tarball")/ccache-$release-$mode
mkdir -p "$compiler_cache" "$root/ccache"
chown 2000:2000 "$compiler_cache"
mount_in_root ccache --bind "$compiler_cache"
run "dpkg-source -x unpacks it" "$logs/unpack" \
  as_builder sh -c "cd /build && dpkg-source -x $name xolrc-$version"
build_log=$logs/dpkg-buildpackage
run "dpkg-buildpackage -us -uc ${profile[*]} as builder (DEB_BUILD_OPTIONS=\"$options\")" \
  "$build_log" as_builder sh -c "cd /build/xolrc-$version &&
    DEB_BUILD_OPTIONS='$options' dpkg-buildpackage -us -uc ${profile[*]}"
if [ "$mode" = tests ]; then
  grep -E '^[0-9]+% tests passed' "$build_log" | sed "s/^/[$release]         /" || true
  # What the suite skipped as this user, by name.
  sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*Skipped.*/\1/p' "$build_log" |
    sed "s/^/[$release]         skipped: /"
fi
changes=$(cd "$root/build" && ls xolrc_"${version}"_*.changes)
run "lintian of $release: no tag on $changes" "$logs/lintian" \
  as_builder sh -c "cd /build && sh ./lintian-clean.sh $changes"
sed -n 's/^lintian .*/&/p' "$logs/lintian" | sed "s/^/[$release]         /"

if [ "$mode" = nocheck+cli ]; then
  step "the CLI's suite, in a build of its own"
  run "cmake configures the build with its tests" "$logs/cli-configure" \
    as_builder cmake -S "/build/xolrc-$version" -B /build/cli-tests -G Ninja -DBUILD_TESTING=ON
  run "the CLI and its tests build" "$logs/cli-build" \
    as_builder cmake --build /build/cli-tests -j "$jobs" --target xolrc-cli xolrc_cli_tests \
    xolrc_cli_process_tests
  run "ctest -L cli passes" "$logs/cli-ctest" \
    as_builder ctest --test-dir /build/cli-tests -L cli -j "$jobs" --output-on-failure
  grep -E '^[0-9]+% tests passed' "$logs/cli-ctest" | sed "s/^/[$release]         /" || true
fi
printf '[%s] every step passed\n' "$release"

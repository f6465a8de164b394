#!/bin/sh
# Runs one of debian/tests (the package's autopkgtests) against this build instead of the
# installed package: installs the build into a fresh folder and puts its programs and man
# pages first. Usage: run_debian_test_on_build.sh BUILD_DIR TEST_SCRIPT
set -eu
build=$1
test_script=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
mkdir "$root/tmp"
PATH="$root/usr/bin:$PATH" MANPATH="$root/usr/share/man" AUTOPKGTEST_TMP="$root/tmp" \
    "$test_script"

#!/usr/bin/env bash
# The web page's stage: builds the page with the `web` preset (Debian's emscripten, warnings as
# errors) and runs its tests in headless chromium (web/tests/page.test.mjs): the saved bytes
# against xolrc-cli's, the refusals, the limits, the keyboard, both save paths, the page's reach
# and axe-core, from file:// and from a static server on 127.0.0.1. Exits non-zero when a test
# fails.
# Installs what it needs first: emscripten, node-acorn and chromium with apt-get (nodejs and
# npm too where there is no node or npm), then the test packages from web/tests'
# package-lock.json with npm ci.
# Usage: scripts/test-web.sh [--skip-deps] [--cli PATH] [--build-dir DIR]
#   --cli PATH       the xolrc-cli to compare with; without it, built with the linux preset
#   --build-dir DIR  where the page is built (default build/web, the preset's)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

skip_deps=false
cli=""
build_dir=build/web
while [ $# -gt 0 ]; do
  case $1 in
    --skip-deps) skip_deps=true ;;
    --cli) cli=$(realpath "$2"); shift ;;
    --build-dir) build_dir=$2; shift ;;
    *) echo "usage: $0 [--skip-deps] [--cli PATH] [--build-dir DIR]" >&2; exit 64 ;;
  esac
  shift
done
jobs=${XOLRC_JOBS:-$(nproc)}
step() { printf '\n==== %s ====\n' "$*"; }

if ! $skip_deps; then
  wanted=(emscripten node-acorn chromium)
  command -v node >/dev/null || wanted+=(nodejs)
  command -v npm >/dev/null || wanted+=(npm)
  missing=()
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    step "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    # Other builds may be installing: wait for dpkg's lock rather than fail.
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}"
  fi
  step "The test packages (npm ci)"
  (cd web/tests && npm ci --no-audit --no-fund)
  if [ -z "$cli" ]; then
    scripts/install-deps.sh linux
  fi
fi

if [ -z "$cli" ]; then
  step "xolrc-cli, to compare with (linux preset)"
  cmake --preset linux
  cmake --build --preset linux --target xolrc-cli -j "$jobs"
  cli=$repo/build/linux/cli/xolrc-cli
fi

step "The page (web preset, in $build_dir)"
cmake --preset web -B "$build_dir" -DXOLRC_WERROR=ON
cmake --build "$build_dir" -j "$jobs"

step "The page's tests in headless chromium"
XOLRC_WEB_SITE=$(realpath "$build_dir/web/site") XOLRC_CLI=$cli XOLRC_CHROMIUM=/usr/bin/chromium \
  node --test web/tests/page.test.mjs

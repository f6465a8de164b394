#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages a build needs and the machine lacks.
# Usage: scripts/install-deps.sh linux|windows|all
set -euo pipefail

linux_packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  xvfb xauth x11-utils openbox fonts-liberation imagemagick appstream desktop-file-utils
  strace file dpkg-dev
)
windows_packages=(
  cmake ninja-build g++ libcli11-dev googletest
  g++-mingw-w64-i686 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-tools
  binutils-mingw-w64-i686 wine wine32:i386 xvfb xauth imagemagick
)

case "${1:-all}" in
  linux) wanted=("${linux_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  all) wanted=("${linux_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: $0 linux|windows|all" >&2; exit 64 ;;
esac

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

needs_i386=false
for package in "${missing[@]}"; do
  [[ "$package" == *:i386 ]] && needs_i386=true
done
if $needs_i386 && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Several builds may install at once: wait for dpkg's lock rather than fail.
apt_options=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${apt_options[@]}" update
"${sudo_cmd[@]}" apt-get "${apt_options[@]}" install -y "${missing[@]}"

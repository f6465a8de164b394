#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages a build needs and the machine lacks.
# Usage: scripts/install-deps.sh run|linux|windows|release|all
#   run: only what building and opening the window needs.
set -euo pipefail

linux_packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  xvfb xauth x11-utils openbox fonts-liberation imagemagick appstream desktop-file-utils
  strace file dpkg-dev librsvg2-bin lintian man-db unzip appstream-compose
  at-spi2-core python3-pyatspi dbus-daemon locales
)
# xolrc-cli's tests run it in a Latin-1 locale too (the locale's character set).
linux_locales=(fr_FR.ISO-8859-1)
# What scripts/release needs: both builds (the Windows one with the win32-thread compilers),
# the icons' renderer, the Debian package's tools and the Windows installer's compiler.
release_packages=(
  cmake ninja-build g++ libcli11-dev nlohmann-json3-dev qt6-base-dev qt6-base-dev-tools dpkg-dev file
  g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32 binutils-mingw-w64-i686 mingw-w64-tools
  librsvg2-bin nsis git
)
windows_packages=(
  cmake ninja-build g++ libcli11-dev nlohmann-json3-dev googletest
  g++-mingw-w64-i686 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-tools
  binutils-mingw-w64-i686 wine wine32:i386 xvfb xauth imagemagick locales
)
# The Windows suite also runs under Wine with a Cyrillic ANSI code page (1251), which
# Wine takes from this locale.
windows_locales=(ru_RU.UTF-8)

# Building the window: compilers, CMake and Qt, nothing for tests, fuzzing or benchmarks.
run_packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins)

wanted_locales=()
case "${1:-all}" in
  run) wanted=("${run_packages[@]}") ;;
  release) wanted=("${release_packages[@]}") ;;
  linux) wanted=("${linux_packages[@]}"); wanted_locales=("${linux_locales[@]}") ;;
  windows) wanted=("${windows_packages[@]}"); wanted_locales=("${windows_locales[@]}") ;;
  all)
    wanted=("${linux_packages[@]}" "${windows_packages[@]}" "${release_packages[@]}")
    wanted_locales=("${windows_locales[@]}" "${linux_locales[@]}")
    ;;
  *) echo "usage: $0 run|linux|windows|release|all" >&2; exit 64 ;;
esac

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
# Generates the wanted locales the machine lacks (after the locales package is in).
generate_locales() {
  local name language charset listed
  for name in "${wanted_locales[@]}"; do
    # locale -a spells the character set in lower case without hyphens (UTF-8 as utf8).
    language=${name%%.*}
    charset=${name#*.}
    listed="$language.$(printf '%s' "$charset" | tr -d '-' | tr '[:upper:]' '[:lower:]')"
    if ! locale -a 2>/dev/null | grep -qx "$listed"; then
      echo "Generating the locale $name"
      "${sudo_cmd[@]}" localedef -i "$language" -f "$charset" "$name"
    fi
  done
}

if [ "${#missing[@]}" -eq 0 ]; then
  generate_locales
  exit 0
fi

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
generate_locales

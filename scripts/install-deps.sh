#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages a build needs and the machine lacks.
# Usage: scripts/install-deps.sh run|format|linux|windows|release|autopkgtest|roots|all
#   run: only what building and opening the window needs; format: only the formatter.
set -euo pipefail

linux_packages=(
  cmake ninja-build ccache g++ clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
  xvfb xauth x11-utils x11-xserver-utils openbox python3-xlib fonts-liberation fonts-dejavu-core fontconfig xdotool
  weston xwayland
  imagemagick appstream desktop-file-utils libxcb1-dev
  strace file dpkg-dev librsvg2-bin lintian man-db unzip appstream-compose
  at-spi2-core python3-pyatspi dbus-daemon bash-completion locales dosfstools
)
# What scripts/release needs: both builds (the Windows one with the win32-thread compilers),
# the icons' renderer, debhelper and debian/control's Build-Depends but those of the tests
# (the nocheck profile), the ZIP's normaliser, the Windows installer's compiler, and
# emscripten (with node-acorn) and zip for the web page's ZIP.
release_packages=(
  cmake ninja-build g++ nlohmann-json3-dev qt6-base-dev qt6-base-dev-tools libxcb1-dev
  dpkg-dev debhelper file
  g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32 binutils-mingw-w64-i686 mingw-w64-tools
  librsvg2-bin nsis git strip-nondeterminism lintian locales
  emscripten node-acorn zip
)
# scripts/check-reproducible builds a second time in another locale.
release_locales=(ru_RU.UTF-8)
# What scripts/test-clean-roots needs on the host: the clean roots' maker and piuparts
# (the roots fetch their own tools from the Debian archive).
roots_packages=(mmdebstrap piuparts)
windows_packages=(
  cmake ninja-build ccache g++ nlohmann-json3-dev googletest
  g++-mingw-w64-i686 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-tools
  binutils-mingw-w64-i686 wine wine32:i386 wine64 xvfb xauth imagemagick locales nsis
)
# The Windows suite runs in a 32-bit Wine prefix (wine32) and in a 64-bit one (wine64), where
# the 32-bit programs run under WoW64. It also runs with a Cyrillic ANSI code page (1251) and
# with Japanese system messages, which Wine takes from these locales.
windows_locales=(ru_RU.UTF-8 ja_JP.UTF-8)

# scripts/check-autopkgtest: autopkgtest, and mmdebstrap for its clean Debian root.
autopkgtest_packages=(autopkgtest mmdebstrap)

# The formatting check: the formatter .clang-format is written for, and git for the file list.
format_packages=(clang-format git)

# Building the window: compilers, CMake and Qt, nothing for tests, fuzzing or benchmarks.
run_packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libxcb1-dev)

wanted_locales=()
case "${1:-all}" in
  run) wanted=("${run_packages[@]}") ;;
  format) wanted=("${format_packages[@]}") ;;
  release) wanted=("${release_packages[@]}"); wanted_locales=("${release_locales[@]}") ;;
  linux) wanted=("${linux_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}"); wanted_locales=("${windows_locales[@]}") ;;
  autopkgtest) wanted=("${autopkgtest_packages[@]}") ;;
  roots) wanted=("${roots_packages[@]}") ;;
  all)
    wanted=("${linux_packages[@]}" "${windows_packages[@]}" "${release_packages[@]}"
            "${autopkgtest_packages[@]}" "${roots_packages[@]}")
    wanted_locales=("${windows_locales[@]}")
    ;;
  *) echo "usage: $0 run|format|linux|windows|release|autopkgtest|roots|all" >&2; exit 64 ;;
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
  local name language charset
  for name in "${wanted_locales[@]}"; do
    # locale -a spells UTF-8 as utf8.
    if ! locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}"; then
      language=${name%%.*}
      charset=${name#*.}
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

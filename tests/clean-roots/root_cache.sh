# Sourced by scripts/test-clean-roots and scripts/check-debian-source: the clean minbase roots
# of Debian releases, made with mmdebstrap from the Debian archive apt on this machine uses and
# kept as one tarball per release in the cache folder, made again when older than a week.
# Sets mirror and cache; defines root_tarball and make_root_tarball.
# Environment: XOLRC_ROOTS_CACHE (default /var/cache/xolrc-test-roots),
#   XOLRC_DEBIAN_MIRROR (default: the mirror in /etc/apt/sources.list*).

# The Debian mirror apt on this machine uses (deb822 URIs: or one-line deb entries).
mirror=${XOLRC_DEBIAN_MIRROR:-$({ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
  /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } |
  sed -n -e 's|^URIs:[[:space:]]*\([^[:space:]]*/debian\)/*$|\1|p' \
    -e 's|^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*/debian\)/*[[:space:]].*|\2|p' |
  head -n 1 || true)}
cache=${XOLRC_ROOTS_CACHE:-/var/cache/xolrc-test-roots}

root_tarball() { printf '%s/%s-minbase.tar.gz' "$cache" "$1"; }

# make_root_tarball RELEASE: the clean root of a release as a tarball, made again when older
# than a week. One run at a time makes it (the lock); a new one replaces the old only when it
# is whole. A stable release gets its updates and security suites; unstable (sid) has none.
# A mirror that serves a fixed state of the archive has Release files past their Valid-Until,
# so apt is told not to refuse them, in the root as well.
make_root_tarball() {
  local release=$1 tarball
  tarball=$(root_tarball "$1")
  [ -n "$mirror" ] || { echo "[$release] FAILED  no Debian mirror in /etc/apt/sources.list*; set XOLRC_DEBIAN_MIRROR"; return 1; }
  mkdir -p "$cache"
  exec 9>"$cache/$release.lock"
  flock 9
  if [ -s "$tarball" ] && [ -z "$(find "$tarball" -mtime +6)" ]; then
    echo "[$release] ok      the cached clean root is less than a week old ($tarball)"
    return 0
  fi
  local fresh="$cache/.$release-minbase.new.tar.gz" at=$SECONDS suites=("deb $mirror $release main")
  case $release in
    sid | unstable) ;;
    *) suites+=("deb $mirror $release-updates main" "deb ${mirror%/debian}/debian-security $release-security main") ;;
  esac
  rm -f "$fresh"
  if mmdebstrap --quiet --variant=minbase --aptopt='Acquire::Check-Valid-Until "false"' \
    "$release" "$fresh" "${suites[@]}"; then
    mv "$fresh" "$tarball"
    echo "[$release] ok      mmdebstrap makes a clean minbase root ($((SECONDS - at)) s)"
  else
    rm -f "$fresh"
    echo "[$release] FAILED  mmdebstrap makes a clean minbase root"
    return 1
  fi
}

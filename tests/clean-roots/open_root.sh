# Sourced by the scripts that work in a clean root (check_root.sh, build_in_root.sh): unpacks
# a cached root into a fresh folder and mounts what programs in it need, in the caller's own
# mount namespace, so that every mount ends with it. Defines open_root, in_root, apt_in_root;
# sets root and work, and a trap that unmounts and removes them on every way out.
mounted=()
mount_in_root() {  # mount_in_root TARGET MOUNT-ARGUMENTS...
  local target=$root/$1
  shift
  mount "$@" "$target"
  mounted+=("$target")
}
close_root() {
  local index
  for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
    umount -l "${mounted[index]}" 2>/dev/null || true
  done
  [ "${in_memory:-no}" = no ] || umount -l "$work" 2>/dev/null || true
  rm -rf "$work"
}

# open_root TARBALL memory|disk: the root in a tmpfs (nothing of it can outlive the
# namespace) or, for a build that needs more room than memory should give, on disk in TMPDIR.
open_root() {
  local tarball=$1
  in_memory=no
  [ "$2" = memory ] && in_memory=yes
  work=$(mktemp -d "${TMPDIR:-/tmp}/xolrc-clean-root.XXXXXX")
  root=$work/root
  trap close_root EXIT
  trap 'exit 130' INT TERM
  [ "$in_memory" = no ] || mount -t tmpfs -o size=4g,mode=0755 xolrc-root "$work"
  mkdir "$root"
  chmod 0755 "$work" "$root"
  tar -xzf "$tarball" -C "$root" --numeric-owner
  mount_in_root proc -t proc proc
  mount_in_root sys -t sysfs -o ro sysfs
  mount_in_root dev -t tmpfs -o mode=0755,size=16m devices
  local device
  for device in null zero full random urandom tty; do
    touch "$root/dev/$device"
    mount_in_root "dev/$device" --bind "/dev/$device"
  done
  mkdir -p "$root/dev/pts" "$root/dev/shm"
  mount_in_root dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts
  ln -s pts/ptmx "$root/dev/ptmx"
  mount_in_root dev/shm -t tmpfs -o mode=1777,size=256m shm
  ln -s /proc/self/fd "$root/dev/fd"
  # Name lookups as on the host; no service starts; dpkg without fsync (the root is thrown away).
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/clean-root-test-unsafe-io"
}

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
apt_in_root() { in_root apt-get -o DPkg::Lock::Timeout=300 -o APT::Color=0 -q "$@"; }

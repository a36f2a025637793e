#!/usr/bin/env bash
# Tries Tagsmith on a clean Debian 12, in chroots made with debootstrap (run as root, with
# Debian's package mirror reachable; it takes some minutes and about 2 GB):
#   1. the package: `apt install` of dist/tagsmith_<version>_<arch>.deb (scripts/package makes
#      it) in a fresh minimal system without recommended packages; every library found (ldd),
#      `tagsmith --version` and the headless demo export;
#   2. the set-up: the committed tree (git archive HEAD) and `scripts/run` in another fresh
#      system: it builds and runs the demo export, and no test-only package gets installed.
#   packaging/check_in_debian12.sh [package|setup]...   (default: both)
# TAGSMITH_CHROOT_DIR (default build-package/debian12) keeps the base system between runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${TAGSMITH_CHROOT_DIR:-$root/build-package/debian12}"
mirror="${TAGSMITH_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
checks=("$@")
((${#checks[@]})) || checks=(package setup)
[ "$(id -u)" -eq 0 ] || { echo "check_in_debian12.sh: needs root (debootstrap, chroot)" >&2; exit 1; }

base="$work/base"
if [ ! -x "$base/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
  rm -rf "$base"
  debootstrap --variant=minbase bookworm "$base" "$mirror"
  cat >"$base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
fi

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

# A fresh copy of the base system in $dir, with /proc, the host's /dev and its name servers.
# Whatever is still mounted in an old copy is unmounted first, and removing stays on the copy's
# own file system, so the host's /dev is never touched.
fresh() {
  dir="$work/$1"
  for fs in proc dev; do
    if mountpoint -q "$dir/$fs"; then umount -l "$dir/$fs"; fi
  done
  rm -rf --one-file-system "$dir"
  cp -a "$base" "$dir"
  mount -t proc proc "$dir/proc"
  mounted+=("$dir/proc")
  mount --bind /dev "$dir/dev"
  mounted+=("$dir/dev")
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
}
in_root() { local dir="$1"; shift; chroot "$dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

# The test-only packages, read from scripts/install-deps itself.
test_packages() {
  sed -n '/^debian_test=(/,/^)/p' "$root/scripts/install-deps" | grep -v '^ *#' | sed '1d;$d' | tr -s ' \n' '\n' | grep .
}
# Test-only packages installed in the chroot: those asked for by name ("manual"), which set-up
# must never ask for, and those that came as a dependency of another package ("auto").
installed_test_packages() {
  local dir="$1" kind="$2" marked
  marked="$(in_root "$dir" apt-mark "show$kind")"
  for p in $(test_packages); do
    in_root "$dir" dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' &&
      grep -qx "$p" <<<"$marked" && echo "$p"
  done
  return 0
}
# Why a package is there: the installed packages whose dependencies name it.
needed_by() {
  in_root "$1" dpkg-query -W -f='${Package} ${Pre-Depends} ${Depends}\n' |
    awk -v p="$2" '{ for (i = 2; i <= NF; i++) { w = $i; gsub(/[,|]/, "", w); sub(/:any$/, "", w)
                      if (w == p) { print $1; break } } }' | sort -u | head -5 | tr '\n' ' '
}

check_package() {
  local version deb
  version="$(sed -n 's/^project(Tagsmith VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
  deb="$root/dist/tagsmith_${version}_$(dpkg --print-architecture).deb"
  [ -f "$deb" ] || { echo "no $deb: run scripts/package first" >&2; return 1; }
  fresh package
  cp "$deb" "$dir/tmp/"
  cp "$root/resources/samples/products.csv" "$dir/tmp/"
  in_root "$dir" apt-get update -qq
  in_root "$dir" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")"
  echo "== installed with $(in_root "$dir" dpkg-query -W -f='${binary:Package}\n' | wc -l) packages in all"
  if in_root "$dir" ldd /usr/bin/tagsmith | grep 'not found'; then
    echo "the installed program misses libraries" >&2
    return 1
  fi
  in_root "$dir" tagsmith --version
  in_root "$dir" tagsmith export --data /tmp/products.csv --template address-standard -o /tmp/demo.pdf
  [ -s "$dir/tmp/demo.pdf" ] || { echo "no demo PDF" >&2; return 1; }
  for p in $(installed_test_packages "$dir" auto); do echo "== $p came in for: $(needed_by "$dir" "$p")"; done
  echo "== package: installs and runs on a clean Debian 12"
}

check_setup() {
  local extra
  fresh setup
  mkdir -p "$dir/src"
  git -C "$root" archive HEAD | tar -x -C "$dir/src"
  in_root "$dir" apt-get update -qq
  echo "== scripts/install-deps --dry-run (what scripts/run would install):"
  in_root "$dir" bash -c 'cd /src && scripts/install-deps --dry-run' | tee "$work/setup-would-install.txt" | tr '\n' ' '
  echo
  in_root "$dir" env TAGSMITH_JOBS="${TAGSMITH_JOBS:-4}" bash -c 'cd /src && scripts/run'
  [ -s "$dir/tmp/tagsmith-demo.pdf" ] || { echo "scripts/run wrote no demo PDF" >&2; return 1; }
  extra="$(installed_test_packages "$dir" manual)"
  [ -z "$extra" ] || { echo "scripts/run installed test packages: $extra" >&2; return 1; }
  for p in $(installed_test_packages "$dir" auto); do
    echo "== $p is a dependency of what building needs: $(needed_by "$dir" "$p")"
  done
  echo "== still missing test-only packages after scripts/run: $(in_root "$dir" bash -c 'cd /src && scripts/install-deps --dry-run test' | wc -l) of $(test_packages | wc -l)"
  echo "== setup: scripts/run builds and runs without any test-only package"
}

for check in "${checks[@]}"; do
  "check_$check"
done

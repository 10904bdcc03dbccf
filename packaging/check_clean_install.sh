#!/usr/bin/env bash
# Installs a built brisca_*.deb on a fresh, minimal Debian 12 (a debootstrap chroot) with
# apt-get, as a user would, then runs `brisca-cli --help` and starts the window on Xvfb there.
# This proves the package's Depends line is complete; the test suite cannot, since the build
# machine has every library already. Needs root, debootstrap and the Debian mirror; not part of
# the suite.
# Usage: sudo packaging/check_clean_install.sh path/to/brisca_<version>_<arch>.deb
set -euo pipefail
deb=$(realpath "$1")
mirror=${MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }

# A new root every time: one left from an earlier run would already hold the dependencies.
root=$(mktemp -d /tmp/brisca-clean-root.XXXXXX)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { cat "$root.log" >&2; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/brisca.deb"

chroot "$root" /bin/sh -eu <<'EOF'
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq /tmp/brisca.deb >/dev/null
brisca-cli --help >/dev/null
echo "brisca-cli --help: ok"
# Xvfb and xwininfo only watch the window; they are no dependency of the package.
apt-get install -y -qq --no-install-recommends xvfb x11-utils >/dev/null
Xvfb :7 -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
xvfb=$!
sleep 2
DISPLAY=:7 brisca >/tmp/brisca.log 2>&1 &
gui=$!
shown=""
for _ in $(seq 100); do
  window=$(DISPLAY=:7 LC_ALL=C.UTF-8 xwininfo -root -tree | grep -F '"Brisca网盘搜索神器"' | awk '{print $1}' | head -n1)
  if [ -n "$window" ] && DISPLAY=:7 LC_ALL=C.UTF-8 xwininfo -id "$window" | grep -q 'IsViewable'; then
    shown=yes
    break
  fi
  sleep 0.1
done
kill "$gui" 2>/dev/null || true
kill "$xvfb"
if [ -z "$shown" ]; then
  cat /tmp/brisca.log >&2
  echo "the window did not come up" >&2
  exit 1
fi
echo "window on Xvfb: ok"
EOF

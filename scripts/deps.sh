#!/usr/bin/env bash
# Installs every package the build, the tests and the window need (Debian/Ubuntu).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-dev
  qt6-base-dev libgl-dev libcurl4-openssl-dev libpcre2-dev libicu-dev libxml2-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libtomlplusplus-dev
  tinyproxy xvfb xauth xdotool libxcb1-dev fonts-wqy-microhei qt6-translations-l10n
  dpkg-dev file desktop-file-utils appstream librsvg2-bin groff-base x11-utils
  debootstrap dbus at-spi2-core python3-pyatspi
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

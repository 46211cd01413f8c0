#!/usr/bin/env bash
# Installs the Debian packages the Qt Quick comparator of the start-up benchmark needs.
# Optional: neither the app nor its tests use Qt; run it only to measure against the peer.
set -euo pipefail

packages=(
  qt6-base-dev qt6-declarative-dev libqt6svg6 qt6-svg-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
  libgl-dev libegl-dev xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

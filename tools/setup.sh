#!/usr/bin/env bash
# Installs every Debian package that building, testing and generating the assets need.
# Idempotent: packages already present are left alone; apt-get update runs only when
# something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-sil-andika fonts-dejavu-core fontconfig
  festival festvox-us-slt-hts htsengine flite sox opus-tools python3
  festvox-italp16k festlex-ifd festival-czech festvox-czech-dita festvox-czech-krb
  festvox-suopuhe-lj festvox-ru festival-ca festvox-ca-ona-hts
  gettext
  pocketsphinx pocketsphinx-en-us
  xvfb xauth
  clang-format clang-tidy
  clang libclang-rt-dev
  appstream desktop-file-utils librsvg2-bin
  emscripten dpkg-dev tcl chromium
  libcpp-httplib-dev libpqxx-dev libsodium-dev libssl-dev postgresql openssl
)
# node and npm run emscripten and the browser test; a node from elsewhere will do.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# The test command's browser test: builds the web page (libraries from the cache folder,
# tools/setup_web.sh; the page in build-web/, as `make web` does), installs the test's npm
# packages, then runs browser_test.js in headless Chromium. Exit 77 (skipped) where Chromium
# or emscripten is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
chromium="${CHROMIUM:-$(command -v chromium || true)}"
if [ -z "$chromium" ] || ! command -v emcmake >/dev/null || ! command -v node >/dev/null; then
  echo "skipped: chromium, emscripten or node is missing (tools/setup.sh installs them)"
  exit 77
fi
export NODE_PATH=/usr/share/nodejs
prefix="$(bash "$root/tools/setup_web.sh")"
build="$root/build-web"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWUMBLERS_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$build" -j "${JOBS:-6}" | tail -1
cache="$(dirname "$prefix")"
CHROMIUM="$chromium" NODE_PATH="$cache/node/node_modules" node "$here/browser_test.js" "$build/site"

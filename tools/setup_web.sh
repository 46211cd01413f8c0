#!/usr/bin/env bash
# Builds the libraries of the web build once, from the Debian release's own source packages,
# with emscripten: SDL2, SDL2_image (SVG, and PNG through its own stb and miniz copies),
# SDL2_ttf over FreeType, SDL2_mixer with Opus (opusfile over libogg and libopus), and
# SQLite. They are kept in a cache folder outside the build tree,
#     ${WUMBLERS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wumblers-web}
# (src/ the unpacked sources, build/ their build trees, prefix/ what the app links), so a
# second run only checks the stamps and returns. It also installs the browser test's npm
# packages (tests/web/package-lock.json) into the cache's node/ folder.
#
# Prints the cache folder's prefix on its last line. Needs the packages of tools/setup.sh
# (emscripten, dpkg-dev, tcl for SQLite's amalgamation) and adds a deb-src entry for the
# release's own archive when apt has none.
#   tools/setup_web.sh            libraries and npm packages
#   tools/setup_web.sh --libs     libraries only
#   tools/setup_web.sh --node     npm packages only
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cache="${WUMBLERS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wumblers-web}"
prefix="$cache/prefix"
jobs="${JOBS:-6}"
what="${1:-all}"

# Debian's emscripten finds its JavaScript tools among Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

log() { echo "setup_web: $*" >&2; }

# The source packages and the version each was built from, in build order.
packages=(libogg opus opusfile freetype sqlite3 libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)

sudo_cmd() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# A deb-src entry for each deb entry of the system's sources, written once.
ensure_deb_src() {
  if apt-get source --print-uris libogg >/dev/null 2>&1; then return; fi
  local list=/etc/apt/sources.list.d/wumblers-deb-src.sources
  log "adding deb-src entries for the release's archive ($list)"
  local tmp
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$list" ] || continue
    # Every deb822 stanza of type deb again, as deb-src.
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/deb-src/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/Types: deb-src\nURIs: \1/p' /etc/apt/sources.list |
      awk '/^URIs:/ { n=split($0, a, " "); printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", a[2], a[3];
                      for (i=4; i<=n; i++) printf " %s", a[i]; printf "\n\n" }' >>"$tmp"
  fi
  sudo_cmd install -m 644 "$tmp" "$list"
  rm -f "$tmp"
  sudo_cmd apt-get update -qq
}

# The unpacked source tree of a source package (fetched when missing).
source_dir() {
  local pkg=$1 dir
  dir="$(find "$cache/src" -maxdepth 1 -type d -name "${pkg}-[0-9]*" | sort | tail -1)"
  if [ -z "$dir" ]; then
    ensure_deb_src
    (cd "$cache/src" && apt-get source -qq "$pkg" >&2)
    dir="$(find "$cache/src" -maxdepth 1 -type d -name "${pkg}-[0-9]*" | sort | tail -1)"
  fi
  [ -n "$dir" ] || { log "no source for $pkg"; exit 1; }
  echo "$dir"
}

cmake_build() {
  local src=$1 name=$2
  shift 2
  local b="$cache/build/$name"
  rm -rf "$b"
  EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig" emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
}

configure_build() {
  local src=$1 name=$2
  shift 2
  local b="$cache/build/$name"
  rm -rf "$b"
  mkdir -p "$b"
  (cd "$b" && EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig" emconfigure "$src/configure" --prefix="$prefix" \
    --host=i686-pc-linux-gnu --disable-shared --enable-static "$@" >"$b.log" 2>&1 &&
    emmake make -j "$jobs" >>"$b.log" 2>&1 && emmake make install >>"$b.log" 2>&1) ||
    { tail -30 "$b.log"; exit 1; }
}

build_libogg() { configure_build "$1" libogg; }

build_opus() {
  configure_build "$1" opus --disable-doc --disable-extra-programs --disable-rtcd --disable-intrinsics \
    --disable-asm --disable-stack-protector
}

build_opusfile() {
  configure_build "$1" opusfile --disable-http --disable-examples --disable-doc
}

build_freetype() {
  cmake_build "$1" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# SQLite's source tree makes its one-file amalgamation with a native compiler and tclsh; the
# amalgamation is then compiled for the web, single-threaded and without extensions.
build_sqlite3() {
  local src=$1 b="$cache/build/sqlite3"
  rm -rf "$b"
  mkdir -p "$b"
  (cd "$b" && "$src/configure" >"$b.log" 2>&1 && make sqlite3.c >>"$b.log" 2>&1 &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 >>"$b.log" 2>&1 &&
    emar rcs libsqlite3.a sqlite3.o) || { tail -30 "$b.log"; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$b/libsqlite3.a" "$prefix/lib/"
  cp "$b/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$b/sqlite3.h" "$prefix/include/"
}

build_libsdl2() {
  cmake_build "$1" libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

build_libsdl2-image() {
  cmake_build "$1" libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

build_libsdl2-ttf() {
  cmake_build "$1" libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

build_libsdl2-mixer() {
  cmake_build "$1" libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_OPUS=ON -DSDL2MIXER_OPUS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_MUSIC_OPUS=ON
}

# One library, unless its stamp says it is built from this source already.
build_one() {
  local pkg=$1 src stamp t0=$SECONDS
  src="$(source_dir "$pkg")"
  stamp="$prefix/.built-$(basename "$src")"
  [ -f "$stamp" ] && return 0
  log "building $(basename "$src")"
  "build_$pkg" "$src"
  touch "$stamp"
  log "built $(basename "$src") in $((SECONDS - t0)) s"
}

# The libraries in waves, each after the ones it needs; those of a wave build side by side
# (most of their time goes to configure checks, one compiler run after another), sharing
# the parallel jobs. SDL2 has the most to compile, and compiles when the others are done.
waves=("libogg opus freetype sqlite3 libsdl2" "opusfile libsdl2-image libsdl2-ttf" "libsdl2-mixer")

build_libs() {
  command -v emcmake >/dev/null || { log "emscripten is missing: run tools/setup.sh"; exit 1; }
  mkdir -p "$cache/src" "$cache/build" "$prefix"
  for pkg in "${packages[@]}"; do source_dir "$pkg" >/dev/null; done  # fetched one by one
  local all_jobs=$jobs
  for wave in "${waves[@]}"; do
    local -a members pids=()
    read -r -a members <<<"$wave"
    local share=$((all_jobs / ${#members[@]}))
    [ "$share" -ge 1 ] || share=1
    for pkg in "${members[@]}"; do
      if [ "$pkg" = libsdl2 ]; then jobs=$all_jobs; else jobs=$share; fi
      build_one "$pkg" &
      pids+=($!)
    done
    local failed=0
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    [ "$failed" -eq 0 ] || { log "a library failed to build (logs in $cache/build/)"; exit 1; }
  done
  jobs=$all_jobs
}

# puppeteer-core at the version the lock file names; no browser is downloaded.
install_node() {
  local dir="$cache/node"
  mkdir -p "$dir"
  if ! cmp -s "$root/tests/web/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules" ]; then
    log "installing the browser test's npm packages"
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$dir/"
    (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >&2)
  fi
}

case "$what" in
  --libs) build_libs ;;
  --node) install_node ;;
  *) build_libs && install_node ;;
esac
echo "$prefix"

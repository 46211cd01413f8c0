#!/usr/bin/env bash
# A packager's build: a plain `cmake -DCMAKE_BUILD_TYPE=Release`, without the presets'
# warnings as errors, with every Debian compiler the project supports that is installed:
# GCC 12 and clang 14 at -O3 (GCC at -O2 is the default preset's own build; clang warns from
# its front end, the same at every level). Each builds the app's code (the libraries of the
# program; the voices and the tests are left out to keep it short) into
# OUT/<compiler><level>. Fails when a build fails or a compiler warns of the project's own
# code, and shows the warnings.
#
#     tools/check_release_build.sh OUT [JOBS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
jobs="${2:-4}"
status=0
built=0

for build in g++-12:-O3 clang++-14:-O3; do
  compiler="${build%%:*}"
  level="${build##*:}"
  if ! command -v "$compiler" >/dev/null; then
    echo "$compiler: not installed, not tried"
    continue
  fi
  name="$compiler$level"
  dir="$out/$name"
  log="$dir.log"
  mkdir -p "$dir"
  if ! cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_CXX_FLAGS_RELEASE="$level -DNDEBUG" >"$log" 2>&1; then
    echo "$name: configuring failed"
    cat "$log"
    status=1
    continue
  fi
  # From clean every time: ccache gives back the objects and replays their warnings.
  if ! cmake --build "$dir" -j "$jobs" --clean-first --target wumblers_app >>"$log" 2>&1; then
    echo "$name: the Release build failed"
    grep -E "error|warning" "$log" | head -50
    status=1
    continue
  fi
  if grep -q "warning:" "$log"; then
    echo "$name: the Release build warns"
    grep -A3 "warning:" "$log" | head -80
    status=1
    continue
  fi
  echo "$name: Release builds without warnings"
  built=$((built + 1))
done

[ "$built" -gt 0 ] || [ "$status" -ne 0 ] || {
  echo "no supported compiler installed"
  status=1
}
exit "$status"

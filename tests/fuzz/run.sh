#!/usr/bin/env bash
# Runs fuzz targets long, by hand: tests/fuzz/run.sh [RUNS] [TARGET...]
# RUNS defaults to 1000000; the targets default to all of them. The targets must be built
# (the normal build makes them in build/fuzz when clang with libFuzzer is there). New
# inputs are kept in build/fuzz/corpus/TARGET, failing ones in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-1000000}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(ReadCookieFile ReadCountFile ReadCSVFile ReadMultiDigitFile
  ReadCircusTrainFile ReadHopFile ReadTSVFile ReadBalanceFile ReadFeedingFile GlyphSetLoader)
fuzz=build/fuzz
mkdir -p "$fuzz/artifacts"
for target in "${targets[@]}"; do
  dict=tests/fuzz/level_data.dict
  [ "$target" = GlyphSetLoader ] && dict=tests/fuzz/glyphs.dict
  mkdir -p "$fuzz/corpus/$target"
  echo "== $target: $runs runs"
  "$fuzz/tests/fuzz/fuzz_$target" -runs="$runs" -timeout=10 -dict="$dict" -print_final_stats=1 \
    -artifact_prefix="$fuzz/artifacts/$target-" "$fuzz/corpus/$target" "tests/fuzz/corpus/$target"
done

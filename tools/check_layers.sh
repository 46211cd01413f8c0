#!/usr/bin/env bash
# Fails when a layer includes one above it: the shell, the level data, the recogniser, the
# online check and the navigation never include an activity, and an activity includes no
# other activity (the pieces they share live in src/activities/answers).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

for layer in src/shell src/leveldata src/glyphs src/connectivity src/navigation src/handwriting src/text; do
  if hits=$(grep -rn '#include "src/activities/' "$layer"); then
    echo "$layer must not include an activity:"
    echo "$hits"
    status=1
  fi
done

for folder in $(find src/activities -name CMakeLists.txt -mindepth 2 -printf '%h\n'); do
  own=${folder#src/activities/}
  while IFS= read -r line; do
    included=$(sed -E 's|.*#include "src/activities/([^"]*)/[^/"]*".*|\1|' <<<"$line")
    if [ "$included" != "$own" ] && [ "$included" != "answers" ]; then
      echo "$folder includes another activity: $line"
      status=1
    fi
  done < <(grep -rhn '#include "src/activities/' "$folder" || true)
done
exit $status

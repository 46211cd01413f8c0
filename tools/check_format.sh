#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format makes of it.
# Run `git ls-files '*.cpp' '*.h' | xargs clang-format -i` to format the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check_format.sh: clang-format is not installed (run tools/setup.sh): the format is not checked" >&2
  exit 1
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

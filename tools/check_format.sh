#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format makes of it.
# Run `git ls-files '*.cpp' '*.h' | xargs clang-format -i` to format the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

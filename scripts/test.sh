#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
BUILD_DIR=$build "$top/scripts/build.sh"

# Every C++ file is in the repository's format (.clang-format).
git -C "$top" ls-files -z '*.cc' '*.h' | (cd "$top" && xargs -0 clang-format --dry-run -Werror)

cd "$build"

# ctest prints one line per test: every name fits in 80 columns.
long_names=$(ctest -N | sed -n 's/^ *Test *#[0-9]*: //p' | awk 'length > 80')
if [ -n "$long_names" ]; then
  echo "Test names longer than 80 columns:" >&2
  echo "$long_names" >&2
  exit 1
fi

ctest --output-on-failure -j"$(nproc)" --timeout 300

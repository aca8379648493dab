#!/usr/bin/env bash
# Checks the sources, builds everything and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
cd "$top"

# Every C++ file is in the repository's format (.clang-format).
git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run -Werror

# Every C++ source is named in its folder's CMakeLists.txt, so none is left unbuilt or untested.
unlisted=$(git ls-files '*.cc' | while read -r source; do
  grep -qF "$(basename "$source")" "$(dirname "$source")/CMakeLists.txt" 2>/dev/null ||
    echo "$source"
done)
if [ -n "$unlisted" ]; then
  echo "Sources that no CMakeLists.txt names:" >&2
  echo "$unlisted" >&2
  exit 1
fi

BUILD_DIR=$build "$top/scripts/build.sh"
cd "$build"

# ctest prints one line per test: every name fits in 80 columns.
long_names=$(ctest -N | sed -n 's/^ *Test *#[0-9]*: //p' | awk 'length > 80')
if [ -n "$long_names" ]; then
  echo "Test names longer than 80 columns:" >&2
  echo "$long_names" >&2
  exit 1
fi

ctest --output-on-failure -j"$(nproc)" --timeout 300

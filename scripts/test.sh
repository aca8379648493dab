#!/usr/bin/env bash
# Checks the sources, builds everything and runs every test (ctest in build/), then builds
# everything again with AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets among
# it (clang), and runs every test and the bounded fuzz runs there too (ctest in build-sanitize/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
# Many tests spend most of their time waiting for the programs they start, so ctest runs two
# at a time for each core.
jobs=$((2 * $(nproc)))

# Each stage says how long it took, so that a slow one shows.
stage_start=$SECONDS
stage_done() {
  echo "-- $1: $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

"$top/scripts/setup.sh" test
stage_done "set-up"
cd "$top"

# Every C++ file is in the repository's format (.clang-format), by the one clang-format version
# that the set-up installs, the same major as the tests' clang.
git ls-files -z '*.cc' '*.h' | xargs -0 clang-format-16 --dry-run -Werror

# The layer rule of every #include is a step of the build itself (cmake/layers.cmake).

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
stage_done "source checks"

# Both builds stop on any warning and keep line tables only as debug information.
test_build="-DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DTREETOOLS_LINE_TABLES=ON"
BUILD_DIR=$build CMAKE_ARGS=$test_build "$top/scripts/build.sh"
stage_done "build"
cd "$build"

# ctest prints one line per test: every name fits in 80 columns.
long_names=$(ctest -N | sed -n 's/^ *Test *#[0-9]*: //p' | awk 'length > 80')
if [ -n "$long_names" ]; then
  echo "Test names longer than 80 columns:" >&2
  echo "$long_names" >&2
  exit 1
fi

ctest --output-on-failure -j"$jobs" --timeout 300
stage_done "tests"

sanitize=${SANITIZE_BUILD_DIR:-$top/build-sanitize}
BUILD_DIR=$sanitize CC=clang-16 CXX=clang++-16 \
  CMAKE_ARGS="$test_build -DTREETOOLS_SANITIZE=ON -DTREETOOLS_FUZZ=ON" "$top/scripts/build.sh"
stage_done "sanitizer build"
cd "$sanitize"
ctest --output-on-failure -j"$jobs" --timeout 300
stage_done "sanitizer tests"

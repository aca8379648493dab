#!/usr/bin/env bash
# Builds the three programs, makes a sample tree in sample/ and runs both utilities in it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
# A new build directory gets the programs alone, which need only cmake and g++ (and musl's and
# libc++'s headers for the interpreter), with line tables as their only debug information, as
# the tests' build has; one that the tests were built in keeps them.
testing="-DBUILD_TESTING=OFF -DTREETOOLS_LINE_TABLES=ON"
grep -qx 'BUILD_TESTING:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null && testing=-DBUILD_TESTING=ON
BUILD_DIR=$build CMAKE_ARGS=$testing "$top/scripts/build.sh" kestovan mireldon command_com

tree=$top/sample
"$top/scripts/sample_run.sh" "$build/bin" "$tree"
echo
echo "The sample tree is left in $tree; run the programs there in a terminal to see the screen."

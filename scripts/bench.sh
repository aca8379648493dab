#!/usr/bin/env bash
# Builds the benchmarks (optimised, in build-bench/ or $BUILD_DIR) and prints the table of what
# one subdirectory costs (options: see `treetools_table --help`), then, in sections of their own,
# what a terminal that never answers the cursor report costs and the filters' peak memory. The
# table has rows for the utilities built without child placement and for the interpreter built
# on glibc too. With --micro first, runs the micro-benchmarks instead, passing the other
# arguments on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-bench}
"$top/scripts/setup.sh" bench
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTREETOOLS_BENCH=ON -DBUILD_TESTING=OFF \
  >/dev/null
if [ "${1:-}" = --micro ]; then
  shift
  cmake --build "$build" -j"$(nproc)" --target treetools_bench >/dev/null
  exec "$build/bench/treetools_bench" "$@"
fi
cmake --build "$build" -j"$(nproc)" --target treetools_table treetools_silent_terminal \
  treetools_filter_memory >/dev/null
# The utilities once more without child placement, for the table's rows without it.
unplaced=$build/unplaced
cmake -S "$top" -B "$unplaced" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DTREETOOLS_CHILD_PLACEMENT=OFF >/dev/null
cmake --build "$unplaced" -j"$(nproc)" --target kestovan mireldon >/dev/null
# The interpreter once more on glibc, for the table's rows with it.
glibc=$build/glibc
cmake -S "$top" -B "$glibc" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DTREETOOLS_LEAN_RUNTIME=OFF >/dev/null
cmake --build "$glibc" -j"$(nproc)" --target command_com >/dev/null
"$build/bench/treetools_table" --unplaced="$unplaced/bin" --glibc-interpreter="$glibc/bin/command.com" \
  "$@"
"$build/bench/treetools_silent_terminal"
exec "$build/bench/treetools_filter_memory"

#!/usr/bin/env bash
# Makes the demo's sample tree, runs the demo's commands with the built programs and compares
# their output, byte for byte, with the sample output that README.md shows. Only what the
# checkout and the file system decide is set aside: the line that names the tree's DOS path,
# and the order in which the subdirectories come (their blocks of lines, and the log's lines).
# Usage: readme_sample_test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source_dir=$1 bin=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LC_ALL=C

# The README's indented block that begins with "$ kestovan -n", without its indent.
awk '/^    \$ kestovan -n$/ { on = 1 }
     on && !/^    / && !/^$/ { exit }
     on { print substr($0, 5) }' "$source_dir/README.md" >"$scratch/readme"
[ -s "$scratch/readme" ] || fail "README.md shows no output of kestovan -n"

# The same commands' part of the demo's output.
"$source_dir/scripts/sample_run.sh" "$bin" "$scratch/sample" >"$scratch/run"
awk '/^\$ kestovan -n$/ { on = 1 } /^\$ command\.com / { on = 0 } on' "$scratch/run" >"$scratch/ran"

# Drops the blank lines at the end, names the tree's path alike and puts each command's
# subdirectories in the order of their names: every line gets a key (command, part, block,
# line) and the lines are sorted by it. A block starts at "checking dir: " or "copying nfo to
# dir: " and ends at the next one, a blank line or the count; each line of the log is a block.
normalise() {
  sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$1" |
    sed 's/^C:\\.*\\SAMPLE$/C:\\(checkout)\\SAMPLE/' |
    awk '/^\$ / { command++; part = 0; key = ""; log_lines = ($0 == "$ cat kestovan.log") }
         !/^\$ / && log_lines { part = 1; key = $0 }
         /^(checking dir|copying nfo to dir): / { part = 1; key = $0 }
         part == 1 && !log_lines && (/^$/ || /^ [0-9]+  empty directories found$/) {
           part = 2; key = ""
         }
         { printf "%03d %d %s\001%06d\t%s\n", command, part, key, NR, $0 }' |
    sort | cut -f2-
}
normalise "$scratch/readme" >"$scratch/readme.sorted"
normalise "$scratch/ran" >"$scratch/ran.sorted"
diff "$scratch/readme.sorted" "$scratch/ran.sorted" >&2 ||
  fail "README.md's sample output (<) differs from the programs' (>)"

#!/bin/sh
# Runs one fuzz target over its committed corpus and then for a fixed number of inputs from a
# fixed seed, with the target's dictionary when it has one. New inputs go into a fresh work
# folder, never into the corpus, so every run starts from the same place; comparisons are not
# traced (-use_cmp=0), since the values they feed back hold addresses that change from run to
# run, and so would the inputs tried. Usage: run_fuzz.sh TARGET CORPUS WORK RUNS
set -eu
target=$1 corpus=$2 work=$3 runs=$4
rm -rf "$work"
mkdir -p "$work/found"
dict=
[ -f "$corpus.dict" ] && dict="-dict=$corpus.dict"
exec "$target" -seed=1 -runs="$runs" -max_len=4096 -use_cmp=0 $dict -artifact_prefix="$work/" \
  "$work/found" "$corpus"

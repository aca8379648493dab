#!/usr/bin/env bash
# Makes the sample tree in TREE and runs there, with the programs in BIN, the interpreter's DIR,
# then kestovan -n, kestovan and mireldon: each command line after "$ ", its output (standard
# error with it, line ends as Unix tools write them) and a blank line before each.
# Usage: sample_run.sh BIN TREE
set -euo pipefail
bin=$(cd "$1" && pwd) tree=$2

rm -rf "$tree"
mkdir -p "$tree"/{EMPTY,Photos,music/old,"Long Name Dir",games}
echo "holiday" >"$tree/Photos/beach.jpg"
echo "save" >"$tree/games/save1.dat"
printf 'Site information\r\n' >"$tree/site.nfo"
echo "a file without an extension" >"$tree/notes"

export PATH=$bin:$PATH COMSPEC=$bin/command.com
cd "$tree"
show() { echo; echo "\$ $*"; "$@" 2>&1 | tr -d '\r'; }

show command.com /C dir
show kestovan -n
show kestovan
show cat kestovan.log
show mireldon
show command.com /C "dir *."

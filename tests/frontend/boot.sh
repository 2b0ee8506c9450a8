#!/bin/sh
# The game binary without a window: it boots the game by default, --level picks the level
# and keeps it for the next launch, and --demo shows the renderer's test scene instead.
# Usage: boot.sh TARNVALE_BINARY SCRIPT_DIR
set -eu
bin=$1
here=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$bin" --headless --data-dir "$data/first" --level 1 --script "$here/first_round.txt"
"$bin" --headless --data-dir "$data/later" --level 7 --script "$here/later_level.txt"
# No --level this time: the level saved by the last launch holds.
"$bin" --headless --data-dir "$data/later" --script "$here/later_level.txt"
"$bin" --headless --data-dir "$data/demo" --demo --script "$here/demo.txt"
echo "frontend boot checks passed"

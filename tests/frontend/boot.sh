#!/bin/sh
# The game binary without a window: it boots the game by default, --level picks the level
# and keeps it for the next launch, and --demo shows the renderer's test scene instead; a
# second game on a data folder in use is refused;
# with --screenshot a script's `shot` lines write pictures.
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
# A second game on a data folder in use (flock(1) holds the lock a running game holds)
# says so and exits with 3, before it touches anything.
set +e
flock "$data/later/tarnvale.lock" "$bin" --headless --data-dir "$data/later" --script "$here/later_level.txt" 2>"$data/err"
rc=$?
set -e
test "$rc" -eq 3 || { echo "a second game on one folder gave $rc, not 3" >&2; exit 1; }
grep -q "another game is already running on the data folder $data/later" "$data/err" ||
  { echo "no clear message for a second game:" >&2; cat "$data/err" >&2; exit 1; }
# With the renderer (offscreen, no display needed): a script's shots become two different pictures.
# The offscreen driver loads the system's GL stack, which keeps a few allocations to the end of
# the process and unloads before the leak check can name them (one frame of no game shows the
# same), so that check is off for this run only; the headless runs above run the same game code.
(cd "$data" && SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$bin" --screenshot end.png --data-dir "$data/shots" --level 1 --seed 5 --script "$here/shots.txt")
for f in start.png round.png end.png; do
  test -s "$data/$f" || { echo "no picture $f" >&2; exit 1; }
done
if cmp -s "$data/start.png" "$data/round.png"; then
  echo "the start screen and the round came out the same" >&2
  exit 1
fi
echo "frontend boot checks passed"

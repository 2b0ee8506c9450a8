#!/bin/sh
# A game closed the moment its round is on screen leaves everything on disk whole: a new
# player presses play, the round starts (its first save, the starter tools, is written) and
# the game quits as that round's first frame is shown. The save reads back, the log and the
# analytics end on a whole line, the timeline is complete and no half-written file is left.
# Usage: quit_run.sh TARNVALE_BINARY TARNVALE_RECORDS ASSETS_DIR
set -eu
bin=$1
records=$2
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "quit_run: $*" >&2; exit 1; }
data="$work/data"

"$bin" --assets "$assets" --data-dir "$data" --size 270x480 --quit-after 20 --press Canvas/StartScene/playBtn \
  --exit-in-scene GameScene --frame-stats "$work/round.json" >"$work/out.txt" 2>&1 || fail "the game failed: $(cat "$work/out.txt")"
grep -q '"name":"GameScene","what":"scene"' "$work/round.json" || fail "the round never started"
grep -q '"peak_rss_kib":[1-9]' "$work/round.json" || fail "the timeline was cut short"

"$records" dump "$data/game_data.fun" >"$work/save.json" || fail "the save written as the round began does not read back"
grep -q '"curlevel": *1,' "$work/save.json" || fail "the save does not hold level 1: $(cat "$work/save.json")"
grep -q '"tool_add3": *1,' "$work/save.json" || fail "the starter tools were not saved: $(cat "$work/save.json")"

# Whole lines only: the last byte of each is a newline.
for f in tarnvale.log analytics.jsonl; do
  [ -s "$data/$f" ] || fail "$f is missing or empty"
  [ "$(tail -c 1 "$data/$f" | od -An -c | tr -d ' ')" = '\n' ] || fail "$f ends in the middle of a line"
done
grep -q '"event":"level_start","level":1' "$data/analytics.jsonl" || fail "the round's start is not in the analytics"

leftover=$(find "$data" -name '*.tmp*' -o -name '*.part' | head -n 1)
[ -z "$leftover" ] || fail "a half-written file was left: $leftover"

# The folder is free for the next launch, which finds the player where they were.
"$bin" --assets "$assets" --data-dir "$data" --size 270x480 --exit-after-first-frame >"$work/again.txt" 2>&1 \
  || fail "the next launch failed: $(cat "$work/again.txt")"
"$records" dump "$data/game_data.fun" | grep -q '"curlevel": *1,' || fail "the next launch lost the save"
echo "quit run checks passed"

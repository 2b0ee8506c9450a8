#!/bin/sh
# The start screen's art drawn by the build step is what a first launch reads: the step
# makes a window size's folder, a game on an empty data folder then rasterises none of the
# sprites it holds and writes nothing into it, and a shipped file made from other SVG bytes
# is left aside so that sprite is drawn again.
# Usage: shipped_art.sh TARNVALE_BINARY TARNVALE_PRERENDER_BINARY ASSETS_DIR
set -eu
bin=$1
prerender=$2
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "shipped_art: $*" >&2; exit 1; }

"$prerender" --assets "$assets" --size 270x480 --out "$work/shipped" > "$work/step.txt" ||
  fail "the build step failed: $(cat "$work/step.txt")"
shipped="$work/shipped/270x480"
made=$(ls "$shipped" | grep -c '\.px$' || true)
[ "$made" -ge 7 ] || fail "the step drew $made sprites; the start screen has at least 7"
[ -z "$(ls -A "$work/shipped" | grep -v '^270x480$' || true)" ] || fail "the step left more than its folder"
fingerprint() { for f in "$shipped"/*; do cksum < "$f"; done; }
before=$(fingerprint)

first() { "$bin" --assets "$assets" --data-dir "$work/$1" --size 270x480 --shipped-art "$work/shipped" \
  --renderer software --quit-after 3 --verbose > "$work/$1.log" 2>&1; }
first data
for f in "$shipped"/*.px; do
  [ ! -e "$work/data/cache/sprites/270x480/$(basename "$f")" ] || fail "a first launch rasterised $(basename "$f") again"
done
[ "$(fingerprint)" = "$before" ] || fail "the game wrote into the shipped folder"

# A shipped file whose SVG has changed since is stale: the sprite is drawn and kept as usual.
stale=$(ls -S "$shipped" | head -n 1)
printf 'TVPX\003\000\000\000\001\000\000\000\000\000\000\000' | dd of="$shipped/$stale" bs=1 seek=0 conv=notrunc 2> /dev/null
first again
grep -q "is stale or torn" "$work/again.log" || fail "a stale shipped file was not told in the log"
[ -e "$work/again/cache/sprites/270x480/$stale" ] || fail "a stale shipped sprite was not drawn again"

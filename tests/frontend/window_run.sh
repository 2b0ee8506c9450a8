#!/bin/sh
# The real window loop on SDL's dummy video driver (no display needed): a measured run
# writes its timeline, the first frame already shows the start screen, scripted presses
# reach the home screen, and the sprites kept on disk are used again, and made again when
# a kept file is torn or its SVG has changed.
# Usage: window_run.sh TARNVALE_BINARY ASSETS_DIR
set -eu
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "window_run: $*" >&2; exit 1; }

# A copy of the art (levels linked), so one SVG can be changed without touching the tree.
mkdir -p "$work/assets"
for entry in "$assets"/*; do
  case $(basename "$entry") in
    bg) cp -R "$entry" "$work/assets/bg" ;;
    *) ln -s "$entry" "$work/assets/$(basename "$entry")" ;;
  esac
done
run() { "$bin" --assets "$work/assets" --data-dir "$work/data" --size 270x480 --quit-after 20 "$@"; }

run --exit-after-first-frame --frame-stats "$work/first.json"
grep -q '"name":"StartScene","what":"scene"' "$work/first.json" || fail "no StartScene in the first run's timeline"
grep -q '"peak_rss_kib":[1-9]' "$work/first.json" || fail "no peak memory in the timeline"
# Without a GPU device the window draws in software, and says so; a forced path is kept.
grep -q '"render_path":"software"' "$work/first.json" || fail "the timeline names no software path"
# A run closed at its first frame gives up the background still being made (nothing half
# made is kept), so the runs that must keep it last until it is on screen.
run --renderer software --quit-after 3 --frame-stats "$work/forced.json"
grep -q '"render_path":"software"' "$work/forced.json" || fail "--renderer software did not draw in software"
cache="$work/data/cache/sprites/270x480"
kept=$(ls "$cache" | wc -l)
[ "$kept" -gt 0 ] || fail "no sprites were kept on disk"
# A background (the start screen's or the scene cover) is the largest kept file.
big=$(ls -S "$cache" | head -n 1)
size=$(wc -c < "$cache/$big")

# A torn file is not used; it is made again whole.
head -c 100 "$cache/$big" > "$cache/$big.cut" && mv "$cache/$big.cut" "$cache/$big"
run --quit-after 3
[ "$(wc -c < "$cache/$big")" -eq "$size" ] || fail "a torn sprite file was not made again"

# An SVG changed since (a newer time) replaces its kept file rather than showing the old art.
fingerprint() { for f in "$cache"/*; do cksum < "$f"; done; }
before=$(fingerprint)
sed 's/#2f5fb8/#2f5fb9/' "$work/assets/bg/start.svg" > "$work/start.svg" && mv "$work/start.svg" "$work/assets/bg/start.svg"
touch -d '+1 minute' "$work/assets/bg/start.svg"
run --quit-after 3
[ "$(fingerprint)" != "$before" ] || fail "a changed SVG still showed the kept pixels"

# Sprites are kept for the last two window sizes only.
run --size 300x520 --exit-after-first-frame
run --size 320x560 --exit-after-first-frame
[ "$(ls "$work/data/cache/sprites" | grep -c '^[0-9]*x[0-9]*$')" -eq 2 ] || fail "sprites of more than the last two window sizes were kept"
[ ! -e "$cache" ] || fail "the oldest window size's sprites were kept"

# Presses go to what is drawn: level 2 opens the start screen's play button, then home.
run --level 2 --press Canvas/StartScene/playBtn --exit-in-scene MainScene --frame-stats "$work/home.json"
grep -q '"name":"Canvas/StartScene/playBtn","what":"press"' "$work/home.json" || fail "the play button was not pressed"
grep -q '"name":"MainScene","what":"scene"' "$work/home.json" || fail "the press did not lead home"
echo "window run checks passed"

#!/bin/sh
# Makes the screenshot set of the game at 540x960, 1080x2340 and 1536x2048 with a Release
# build, without a display (SDL's offscreen video driver), one fixed seed and a fresh data
# folder for every run. Pictures go to OUTDIR/<size>/ (default: build-shots/).
# With --docs it also refreshes docs/screenshots/: the 540x960 set and one picture of each
# larger shape.
# Usage: scripts/screenshots.sh [--docs] [OUTDIR]   (SIZES=540x960 for one size only)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
docs=no
if [ "${1:-}" = "--docs" ]; then
  docs=yes
  shift
fi
out=${1:-"$root/build-shots"}
build=${BUILD_DIR:-"$root/build-release"}
sizes=${SIZES:-540x960,1080x2340,1536x2048}

command -v python3 >/dev/null || { echo "screenshots: needs python3" >&2; exit 1; }
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
ninja -C "$build" tarnvale tarnvale-records

mkdir -p "$out"
python3 "$root/scripts/screenshots.py" --bin "$build/frontends/tarnvale" --records "$build/tools/tarnvale-records" \
  --out "$out" --sizes "$sizes"
if [ "$docs" = yes ]; then
  dest="$root/docs/screenshots"
  mkdir -p "$dest"
  # Only what this set makes is replaced: the pictures of the tap scripts in scripts/shots/
  # (star chest, welcome back, album) stay.
  cp "$out"/540x960/*.png "$dest"/
  cp "$out/1080x2340/07-home.png" "$dest/tall-1080x2340-home.png"
  for shot in 16-win-streak 17-win-streak-step 18-streak-button; do
    cp "$out/1080x2340/$shot.png" "$dest/tall-1080x2340-$shot.png"
  done
  cp "$out/1080x2340/13-reward.png" "$dest/tall-1080x2340-reward.png"
  cp "$out/1080x2340/14-reward-flight.png" "$dest/tall-1080x2340-reward-flight.png"
  cp "$out/1080x2340/24-garden-growing.png" "$dest/tall-1080x2340-garden-growing.png"
  cp "$out/1080x2340/25-garden-ready.png" "$dest/tall-1080x2340-garden-ready.png"
  for shot in 28-guide-play 29-guide-chest 30-guide-garden 31-guide-chest-full 32-guide-album 33-guide-missions \
    34-guide-progress 50-sign-in 51-clubs 52-clubs-join; do
    cp "$out/1080x2340/$shot.png" "$dest/tall-1080x2340-$shot.png"
  done
  cp "$out/1536x2048/01-start.png" "$dest/tablet-1536x2048-start.png"
  # The round, the map and the result windows at the two other shapes.
  for size in 1080x2340 1536x2048; do
    case $size in 1080x2340) shape=tall ;; *) shape=tablet ;; esac
    for shot in 03-guide 04-specials 05-combo 07-home 09-win 11-lose; do
      cp "$out/$size/$shot.png" "$dest/$shape-$size-$shot.png"
    done
  done
  echo "screenshots: docs/screenshots refreshed"
fi
echo "screenshots: done, in $out"

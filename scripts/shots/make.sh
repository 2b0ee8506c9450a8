#!/bin/sh
# Takes the pictures of the tap scripts in this folder (star chest, welcome back, album) at
# 540x960 and 1080x2340 with a Release build and refreshes those in docs/screenshots/, each run
# on a fresh data folder holding the records its script names.
# Usage: scripts/shots/make.sh BUILD_DIR   (an absolute path to a Release build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
bin="$build/frontends/tarnvale"
rec="$build/tools/tarnvale-records"
dest="$root/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
player() {  # DIR CURLEVEL EXTRA-GAMEDATA-JSON TIMEINFO-JSON
  mkdir -p "$1"
  printf '{"class": "GameData", "curlevel": %s, "coin": 0, "stars": 0, "life": 5, "tool_back": 0, "tool_wild": 0, "tool_add5": 0, "tool_add3": 1, "tool_remove3": 1, "tool_bringWild": 1, "level_chest": 10, "spin_trick": 1, "championLevel": 1, "freeUndo": true, "freeWild": true, "freeAdd5": true, "removeAds": false%s}' \
    "$2" "$3" | "$rec" write "$1/game_data.fun"
  printf '{"class": "TimeInfo"%s}' "$4" | "$rec" write "$1/time_info_data.fun"
}
run() {  # SCRIPT SIZE PREFIX SETUP...
  script=$1 size=$2 prefix=$3
  shift 3
  d="$work/$(basename "$script" .txt)-$size"
  "$@" "$d/data"
  mkdir -p "$d/out"
  (cd "$d/out" && SDL_VIDEODRIVER=offscreen "$bin" --data-dir "$d/data" --seed 5 --size "$size" \
    --screenshot last.png --script "$here/$script" >/dev/null)
  rm -f "$d/out/last.png"
  # Only the pictures the README shows are replaced; the tall ones of the chest and the
  # welcome back go without their number.
  for f in "$d"/out/*.png; do
    name=$(basename "$f")
    for to in "$prefix$name" "$prefix${name#[0-9][0-9]-}"; do
      if [ -f "$dest/$to" ]; then
        cp "$f" "$dest/$to"
        break
      fi
    done
  done
}
chest() { player "$1" 25 ', "stars": 20' ', "mapIndex": 1'; }
welcome() { player "$1" 14 '' ', "gradePaster": true'; }
album() { python3 "$here/album-setup.py" "$rec" "$1" >/dev/null; }
for size in 540x960 1080x2340; do
  prefix=""
  [ "$size" = 540x960 ] || prefix="tall-$size-"
  run star-chest.txt "$size" "$prefix" chest
  run welcome-back.txt "$size" "$prefix" welcome
  run album.txt "$size" "$prefix" album
  run recycle.txt "$size" "$prefix" album
done
echo "shots: docs/screenshots refreshed from the tap scripts"

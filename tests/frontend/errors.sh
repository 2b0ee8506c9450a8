#!/bin/sh
# What a person sees when the game cannot run as asked: a missing or empty assets folder is
# said once on the terminal (naming where it looked) and the game exits with 4 before it
# opens anything; flags that could never do what they say are refused with 2 and a message;
# a data folder that takes no saves is told on screen; a first start says nothing about
# missing saves on the terminal.
# Usage: errors.sh TARNVALE_BINARY SCRIPT_DIR ASSETS_DIR
set -eu
bin=$1
here=$2
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

# runs the binary with the rest of the arguments; sets rc, out (stdout and stderr together)
run() {
  set +e
  "$bin" "$@" >"$work/out" 2>&1
  rc=$?
  set -e
  out=$(cat "$work/out")
}

expect_refused() {
  want_rc=$1
  want_text=$2
  shift 2
  run "$@"
  test "$rc" -eq "$want_rc" || fail "tarnvale $* gave $rc, not $want_rc: $out"
  printf '%s\n' "$out" | grep -qF -- "$want_text" || fail "tarnvale $* does not say \"$want_text\": $out"
}

# Assets: a folder that is not there, and one that is there but empty. Both the headless run
# and the window (dummy video, no display for the message box) stop before the game starts.
mkdir -p "$work/empty"
for mode in --headless window; do
  if [ "$mode" = window ]; then set -- --quit-after 5; else set -- --headless; fi
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "$bin" "$@" --data-dir "$work/d1" --assets "$work/nowhere" \
    >"$work/out" 2>&1 && fail "no assets folder ($mode) was not refused"
  grep -qF "the game's assets were not found: there is no folder $work/nowhere" "$work/out" ||
    fail "no assets folder ($mode): $(cat "$work/out")"
  test "$(wc -l <"$work/out")" -eq 1 || fail "no assets folder ($mode) says more than once: $(cat "$work/out")"
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "$bin" "$@" --data-dir "$work/d1" --assets "$work/empty" \
    >"$work/out" 2>&1 && fail "an empty assets folder ($mode) was not refused"
  grep -qF "the game's assets were not found in $work/empty" "$work/out" ||
    fail "an empty assets folder ($mode): $(cat "$work/out")"
  test "$(wc -l <"$work/out")" -eq 1 || fail "an empty assets folder ($mode) says more than once: $(cat "$work/out")"
done
expect_refused 4 "no folder $work/nowhere" --screenshot "$work/x.png" --data-dir "$work/d1" --assets "$work/nowhere"
test ! -e "$work/x.png" || fail "a picture was made without assets"

# Flags that could never do what they ask.
expect_refused 2 "--after is the game time before the picture of --screenshot" --headless --after 3 --assets "$assets"
expect_refused 2 "--after is the game time before the picture of --screenshot" --after 3 --assets "$assets"
expect_refused 2 '--exit-in-scene "HomeScreen" is no scene of the game; its scenes are StartScene, MainScene, GameScene' \
  --exit-in-scene HomeScreen --assets "$assets"
expect_refused 2 '--press "Canvas/Nowhere/playBtn" names no node of the game' \
  --press Canvas/Nowhere/playBtn --assets "$assets"
expect_refused 2 '--press "@12" is not a canvas point' --press @12 --assets "$assets"

# A first start: the saves are made without a word about them on the terminal.
run --headless --data-dir "$work/first" --level 2 --assets "$assets" --script "$here/first_start.txt"
test "$rc" -eq 0 || fail "a first start failed ($rc): $out"
printf '%s\n' "$out" | grep -q "no Exists" && fail "a first start talks about missing saves: $out"
test -n "$(ls "$work/first")" || fail "a first start wrote nothing"

# A data folder that cannot be made (its parent is a file; root ignores permissions, this
# holds for everyone): the start screen tells the player, once.
: >"$work/afile"
run --headless --data-dir "$work/afile/data" --level 2 --assets "$assets" --script "$here/cannot_save.txt"
test "$rc" -eq 0 || fail "the no-saves toast was not shown ($rc): $out"
echo "frontend error checks passed"

#!/bin/sh
# The libraries the game opens only when it needs them are not linked into the binary (a launch
# would map them, and all they bring, before its first frame), and a system lacking the text
# drawer or fontconfig still runs the game to its home screen, without words, saying which
# library is missing. The missing library is played by a copy of the binary whose file names
# for it are spelt wrong. Linux only.
# Usage: text_libraries.sh TARNVALE_BINARY ASSETS_DIR
set -eu
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

readelf -d "$bin" >"$work/dynamic" || fail "readelf cannot read $bin"
grep -q NEEDED "$work/dynamic" || fail "no NEEDED lines in $bin: $(cat "$work/dynamic")"
for lib in libSDL2_ttf libfontconfig libfreetype libharfbuzz libSDL2_image libpng libcurl; do
  grep "NEEDED" "$work/dynamic" | grep -q "\[$lib" && fail "the game links $lib: $(grep NEEDED "$work/dynamic")"
done

home=$(dirname "$0")/to_home.txt
# Runs the binary with `name` (a library file name's stem, as the binary spells it) spelt
# wrong, to the home screen; its log is $work/$name/out.
without() {
  name=$1
  wrong=$(printf '%s' "$name" | sed 's/.$/X/')
  mkdir -p "$work/$name"
  perl -0777 -pe "s/\Q$name\E/$wrong/g" "$bin" >"$work/$name/tarnvale"
  chmod +x "$work/$name/tarnvale"
  grep -q "$name" "$work/$name/tarnvale" && fail "$name is still named in the copy"
  # The offscreen video driver keeps its own allocations to the end, as in boot.sh.
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$work/$name/tarnvale" --size 270x480 \
    --data-dir "$work/$name/data" --assets "$assets" --seed 3 --level 12 --screenshot "$work/$name/shot.png" \
    --script "$home" >"$work/$name/out" 2>&1 || fail "without $name the game did not run: $(cat "$work/$name/out")"
  test -s "$work/$name/shot.png" || fail "without $name no picture"
}

without libSDL2_ttf
n=$(grep -c "^\[error\] the text library SDL_ttf cannot be loaded: .*; text is off$" "$work/libSDL2_ttf/out" || true)
test "$n" -eq 1 || fail "the missing text drawer was said $n times: $(cat "$work/libSDL2_ttf/out")"

without libfontconfig
n=$(grep -c "^\[error\] the font finder fontconfig cannot be loaded: .*; text is off$" "$work/libfontconfig/out" || true)
test "$n" -eq 1 || fail "the missing fontconfig was said $n times: $(cat "$work/libfontconfig/out")"
# No advice to install fonts follows: the fonts may well be there, it is the finder that is not.
grep -q "finds no font" "$work/libfontconfig/out" && fail "a font package is suggested without fontconfig: $(cat "$work/libfontconfig/out")"
echo "text libraries: ok"

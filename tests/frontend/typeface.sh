#!/bin/sh
# The game's typeface: with the system's fonts the headings and counters are drawn in
# Comfortaa and nothing is said; on a system without it (a fontconfig set-up holding only
# DejaVu) the game says once which face it uses instead and still draws its words.
# Usage: typeface.sh TARNVALE_BINARY ASSETS_DIR
set -eu
bin=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}
# The home screen: counters, the start button's level, the feature labels.
home=$(dirname "$0")/to_home.txt
shoot() {
  mkdir -p "$1"
  # The offscreen video driver keeps its own allocations to the end, as in boot.sh.
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" --size 270x480 --data-dir "$1" --assets "$assets" \
    --seed 3 --level 12 --verbose --screenshot "$1/shot.png" --script "$home" >"$1/out" 2>&1 || fail "the shot did not run: $(cat "$1/out")"
  test -s "$1/shot.png" || fail "no picture"
}

shoot "$work/own"
grep -q "display typeface: Comfortaa (" "$work/own/out" || fail "headings are not in Comfortaa: $(cat "$work/own/out")"
grep -q "is not installed" "$work/own/out" && fail "a fallback was said with Comfortaa installed: $(cat "$work/own/out")"

dejavu=$(fc-match -f '%{file}' 'DejaVu Sans')
mkdir -p "$work/fonts" "$work/cache"
ln -s "$dejavu" "$work/fonts/"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$work/fonts</dir><cachedir>$work/cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE="$work/fonts.conf"
export FONTCONFIG_FILE
shoot "$work/without"
n=$(grep -c "the game's typeface Comfortaa is not installed (Debian package fonts-comfortaa); headings and counters use DejaVu Sans instead" "$work/without/out" || true)
test "$n" -eq 1 || fail "the fallback was said $n times: $(cat "$work/without/out")"
grep -q "display typeface: DejaVu Sans (" "$work/without/out" || fail "no fallback face: $(cat "$work/without/out")"
echo "typeface: ok"

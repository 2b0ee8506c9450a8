#!/usr/bin/env bash
# Builds the game (optimised) and starts it. Extra arguments go to the game, e.g.
#   scripts/play.sh --level 12 --size 720x1280
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/release"
"$ROOT/scripts/setup-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNVALE_TESTS=OFF
cmake --build "$BUILD" -j "$(nproc)" --target tarnvale
exec "$BUILD/frontends/tarnvale" --assets "$ROOT/assets" "$@"

#!/usr/bin/env bash
# Builds the game's threaded parts (the tests labelled tsan and only what they link) with
# ThreadSanitizer (clang: GCC 12 reports false array bounds in std::string at -O2 under
# TSan) in their own folder and runs them; any data race fails the run. The cloud service's
# tests (label cloud, its load runs included) are among them, with a throw-away PostgreSQL
# (scripts/with-cloud-db.sh).
# Usage: scripts/tsan.sh [build-dir]   (default build/tsan)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/tsan}"
JOBS="${JOBS:-$(nproc)}"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTARNVALE_TSAN=ON -DTARNVALE_WERROR=ON \
  -DTARNVALE_BENCH=OFF -DTARNVALE_SDL=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target tests_tsan tests_cloud tarnvale-cloud tarnvale-cloudload

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/scripts/tsan-suppressions.txt"
"$ROOT/scripts/with-cloud-db.sh" ctest --test-dir "$BUILD" -L "tsan|cloud" --output-on-failure --no-tests=error -j "$JOBS"

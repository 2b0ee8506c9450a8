#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UBSan and runs it.
# Any sanitizer finding fails the run. The cloud tests get a throw-away PostgreSQL for the
# run (scripts/with-cloud-db.sh). Usage: scripts/test.sh [build-dir]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/test}"
"$ROOT/scripts/setup-deps.sh"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
JOBS="$(nproc)"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNVALE_SANITIZE=ON -DTARNVALE_WERROR=ON
cmake --build "$BUILD" -j "$JOBS"
"$ROOT/scripts/with-cloud-db.sh" ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"

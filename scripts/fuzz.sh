#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time: builds <name>_fuzz in the optimised clang
# folder (scripts/clang-build.sh) and runs it seeded with fuzz/corpus/<name>/. Fails on any
# crash, sanitizer finding, leak or per-input timeout; findings are left in
# <build>/fuzz-<name>/artifacts. Usage: scripts/fuzz.sh [--no-build] <name> [seconds]
# (default 120 s; --no-build when the target is already built, e.g. several run at once).
# The targets are the tarnvale_add_fuzzer lines of fuzz/CMakeLists.txt.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CLANG_BUILD_DIR:-$ROOT/build/clang}"
build=1
if [[ "${1:-}" == "--no-build" ]]; then
  build=0
  shift
fi
NAME="${1:-}"
RUN_SECONDS="${2:-120}"

if [[ -z "$NAME" ]] || ! [[ "$RUN_SECONDS" =~ ^[0-9]+$ ]] || ((RUN_SECONDS < 1)); then
  echo "usage: $0 [--no-build] <name> [seconds]   (name: a tarnvale_add_fuzzer target of fuzz/CMakeLists.txt)" >&2
  exit 2
fi
SEEDS="$ROOT/fuzz/corpus/$NAME"
if [[ ! -d "$SEEDS" ]]; then
  echo "fuzz: no seed corpus at fuzz/corpus/$NAME" >&2
  exit 2
fi

if ((build)); then CLANG_BUILD_DIR="$BUILD" "$ROOT/scripts/clang-build.sh" "${NAME}_fuzz"; fi

OUT="$BUILD/fuzz-$NAME"
mkdir -p "$OUT/corpus" "$OUT/artifacts"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# New inputs go to the build folder's corpus; the committed seeds are only read.
"$BUILD/fuzz/${NAME}_fuzz" -max_total_time="$RUN_SECONDS" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$OUT/artifacts/" "$OUT/corpus" "$SEEDS"
echo "fuzz $NAME: no findings in ${RUN_SECONDS} s"

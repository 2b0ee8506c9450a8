#!/usr/bin/env bash
# Builds the save-file reader's fuzz target with clang in its own folder and runs it for a
# bounded time, seeded with fuzz/corpus/records. Fails on any crash, sanitizer finding, leak
# or per-input timeout; findings are left in <build>/artifacts.
# Usage: scripts/fuzz-records.sh [seconds]   (default 120; build folder: $FUZZ_BUILD_DIR or build/fuzz-records)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
RUN_SECONDS="${1:-120}"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build/fuzz-records}"

if ! [[ "$RUN_SECONDS" =~ ^[0-9]+$ ]] || ((RUN_SECONDS < 1)); then
  echo "usage: $0 [seconds]" >&2
  exit 2
fi

# clang and its libFuzzer runtime (Debian keeps the runtime in a package of its own).
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev cmake ninja-build nlohmann-json3-dev
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTARNVALE_FUZZ=ON -DTARNVALE_TESTS=OFF -DTARNVALE_BENCH=OFF -DTARNVALE_SDL=OFF >/dev/null
cmake --build "$BUILD" --target records_fuzz

mkdir -p "$BUILD/corpus" "$BUILD/artifacts"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# New inputs go to the build folder's corpus; the committed seeds are only read.
"$BUILD/fuzz/records_fuzz" -max_total_time="$RUN_SECONDS" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/" "$BUILD/corpus" "$ROOT/fuzz/corpus/records"
echo "fuzz-records: no findings in ${RUN_SECONDS} s"

#!/usr/bin/env bash
# The optimised clang build with warnings as errors: every target, the libFuzzer targets
# too, without precompiled headers (so a missing #include shows). CI builds it once and
# runs its tests; scripts/fuzz.sh builds its fuzz targets in the same folder.
# Usage: scripts/clang-build.sh [--configure-only] [target...]
#        (build folder: $CLANG_BUILD_DIR or build/clang)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CLANG_BUILD_DIR:-$ROOT/build/clang}"
JOBS="${JOBS:-$(nproc)}"

configure_only=0
if [[ "${1:-}" == "--configure-only" ]]; then
  configure_only=1
  shift
fi

# clang and its libFuzzer runtime (Debian keeps the runtime in a package of its own).
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DTARNVALE_WERROR=ON -DTARNVALE_FUZZ=ON -DTARNVALE_PCH=OFF >/dev/null
((configure_only)) && exit 0
if (($#)); then
  cmake --build "$BUILD" -j "$JOBS" --target "$@"
else
  cmake --build "$BUILD" -j "$JOBS"
fi

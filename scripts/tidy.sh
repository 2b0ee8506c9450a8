#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over every C++ source of a build (or the files
# given), from the compile commands of a clang configure without precompiled headers.
# Exit 1 when any check reports. About half a minute of CPU a file (the whole tree took 35
# minutes with 3 jobs), so CI leaves it out; run it before a merge, or on the files a
# change touches:
#   scripts/tidy.sh                       # the whole tree
#   scripts/tidy.sh game/table/Card.cpp   # some files
# (build folder: $TIDY_BUILD_DIR or build/tidy; JOBS=n to limit the parallel runs)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TIDY_BUILD_DIR:-$ROOT/build/tidy}"
JOBS="${JOBS:-$(nproc)}"

if ! command -v run-clang-tidy >/dev/null || ! command -v clang-tidy >/dev/null; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang clang-tidy
fi

# Configure only: the compile commands are all clang-tidy needs. The fuzz targets are on so
# that their sources are checked too.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DTARNVALE_PCH=OFF -DTARNVALE_FUZZ=ON >/dev/null

log="$BUILD/tidy.log"
# run-clang-tidy checks every file of the compile commands (each once), or those matching
# the expressions given; each file asked for is matched exactly.
regexes=()
for f in "$@"; do regexes+=("^$(realpath "$f" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"); done
run-clang-tidy -p "$BUILD" -j "$JOBS" -quiet "${regexes[@]}" >"$log" 2>&1 || true
# (run-clang-tidy always asks for colour; the codes go before matching.)
findings="$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (warning|error): ' | sort -u || true)"
if [[ -n "$findings" ]]; then
  echo "$findings"
  echo "tidy: $(echo "$findings" | wc -l) findings (full output: $log)" >&2
  exit 1
fi
echo "tidy: clean ($(grep -c "^clang-tidy" "$log") files)"

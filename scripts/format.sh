#!/usr/bin/env bash
# Formats every tracked C++ file with the tree's .clang-format, or with --check reports the
# files that differ from it and fails (the CI gate; nothing is written).
# Usage: scripts/format.sh [--check] [file...]   (default: every *.cpp / *.h in git)
# The layout depends on clang-format's version: CI and the committed tree use the one
# Debian 12 ships (14); CLANG_FORMAT=clang-format-NN picks another binary.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"

check=0
if [[ "${1:-}" == "--check" ]]; then
  check=1
  shift
fi

if ! command -v "$CLANG_FORMAT" >/dev/null; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang-format
fi

if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp')
fi
if ((${#files[@]} == 0)); then
  echo "format: no files" >&2
  exit 2
fi

if ((check)); then
  # One clang-format per file (a failing file must be named), several at once.
  mapfile -t bad < <(printf '%s\0' "${files[@]}" | CF="$CLANG_FORMAT" xargs -0 -n 1 -P "$(nproc)" \
    sh -c '"$CF" --style=file --dry-run --Werror "$0" >/dev/null 2>&1 || echo "$0"' | sort)
  if ((${#bad[@]})); then
    printf '%s\n' "${bad[@]}"
    echo "format: ${#bad[@]} of ${#files[@]} files differ from .clang-format ($("$CLANG_FORMAT" --version)); run scripts/format.sh" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files match .clang-format"
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$CLANG_FORMAT" --style=file -i
  echo "format: ${#files[@]} files formatted"
fi

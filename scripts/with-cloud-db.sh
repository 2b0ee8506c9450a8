#!/usr/bin/env bash
# Runs a command with a throw-away PostgreSQL for the cloud tests: starts one (scripts/cloud-db.sh)
# in a temporary folder, exports its address as TARNVALE_TEST_PG_URL, runs the command, and
# stops and removes the server afterwards, also when the command fails or is interrupted.
# Without a PostgreSQL server the command runs anyway and the PostgreSQL cases are skipped,
# except in CI (CI=true), where that is a failure.
# Usage: scripts/with-cloud-db.sh COMMAND [ARG...]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$(mktemp -d /tmp/tarnvale-pg.XXXXXX)"
cleanup() {
  "$ROOT/scripts/cloud-db.sh" stop "$dir" || true
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if url="$("$ROOT/scripts/cloud-db.sh" start "$dir")"; then
  export TARNVALE_TEST_PG_URL="$url"
  echo "cloud tests: PostgreSQL at $url"
elif [[ "${CI:-}" == "true" ]]; then
  echo "cloud tests: PostgreSQL did not start, and CI needs it" >&2
  exit 1
else
  echo "cloud tests: PostgreSQL did not start; its cases are skipped" >&2
fi
"$@"

#!/bin/sh
# The save inspector's "write" while a game holds the data folder: refused (exit 3, the file
# untouched) unless --force; once the folder is free it writes and keeps the last good copy.
# Usage: inspector_lock.sh TARNVALE_RECORDS_BINARY
set -eu
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

echo '{"class":"GameData","curlevel":5}' | "$bin" write "$data/game_data.fun"
# flock(1) holds the same lock a running game holds.
set +e
flock "$data/tarnvale.lock" sh -c "echo '{\"class\":\"GameData\",\"curlevel\":9}' | '$bin' write '$data/game_data.fun'" 2>"$data/err"
rc=$?
set -e
test "$rc" -eq 3 || { echo "write under a held lock gave $rc, not 3" >&2; exit 1; }
grep -q "a game is running on $data" "$data/err" || { echo "no clear refusal:" >&2; cat "$data/err" >&2; exit 1; }
"$bin" dump "$data/game_data.fun" | grep -q '"curlevel": 5' || { echo "the refused write changed the file" >&2; exit 1; }

flock "$data/tarnvale.lock" sh -c "echo '{\"class\":\"GameData\",\"curlevel\":9}' | '$bin' write --force '$data/game_data.fun'"
"$bin" dump "$data/game_data.fun" | grep -q '"curlevel": 9' || { echo "--force did not write" >&2; exit 1; }
"$bin" dump "$data/game_data.fun.last-good" | grep -q '"curlevel": 5' || { echo "no last good copy" >&2; exit 1; }
echo "inspector lock checks passed"

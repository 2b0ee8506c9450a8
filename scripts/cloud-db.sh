#!/usr/bin/env bash
# A throw-away PostgreSQL for the cloud service's tests and for running it by hand.
#   scripts/cloud-db.sh start DIR   makes a database cluster in DIR (which must be new or
#                                   empty), starts it on a Unix socket in DIR only (no TCP
#                                   port), and prints its address, postgresql://...
#   scripts/cloud-db.sh stop DIR    stops it (DIR stays; remove it yourself)
# The server never runs as root: started by root it runs as the system user postgres, with
# DIR handed to that user. The socket folder is private (mode 0700), so trusting local
# connections lets in only that user and root.
set -euo pipefail
cmd="${1:-}"
dir="${2:-}"
if [[ -z "$cmd" || -z "$dir" ]]; then
  echo "usage: scripts/cloud-db.sh start|stop DIR" >&2
  exit 2
fi

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [[ -z "$bindir" || ! -x "$bindir/initdb" ]]; then
  echo "cloud-db: no PostgreSQL server found (package postgresql; scripts/setup-deps.sh installs it)" >&2
  exit 1
fi

as_db_user() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    if [[ -n "$(ls -A "$dir")" ]]; then
      echo "cloud-db: $dir is not empty" >&2
      exit 1
    fi
    if [[ $(id -u) -eq 0 ]]; then
      if ! id postgres >/dev/null 2>&1; then
        echo "cloud-db: no system user postgres to run the server as" >&2
        exit 1
      fi
      chown postgres: "$dir"
    fi
    chmod 0700 "$dir"
    as_db_user "$bindir/initdb" -D "$dir/data" -U tarnvale -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
      cat "$dir/initdb.log" >&2
      exit 1
    }
    as_db_user "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -k $dir -c unix_socket_permissions=0700 -c max_connections=300" start >/dev/null || {
      cat "$dir/server.log" >&2
      exit 1
    }
    as_db_user "$bindir/createdb" -h "$dir" -U tarnvale tarnvale
    echo "postgresql://tarnvale@/tarnvale?host=$dir"
    ;;
  stop)
    if [[ -f "$dir/data/postmaster.pid" ]]; then
      as_db_user "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    fi
    ;;
  *)
    echo "usage: scripts/cloud-db.sh start|stop DIR" >&2
    exit 2
    ;;
esac

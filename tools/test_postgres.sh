#!/usr/bin/env bash
# A throwaway PostgreSQL server for the classroom server's tests, in a folder of its own
# under /tmp, reached by a Unix socket there (no TCP port is opened).
#   eval "$(bash tools/test_postgres.sh start)"   sets WUMBLERS_TEST_POSTGRES (a URL) and
#                                                 WUMBLERS_TEST_POSTGRES_DIR
#   bash tools/test_postgres.sh stop DIR          stops it and removes the folder
# As root, the server runs as the postgres user (PostgreSQL refuses to run as root).
set -euo pipefail

bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -x "$bin/initdb" ] || { echo "PostgreSQL's server is not installed (tools/setup.sh installs it)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "${1:-}" in
  start)
    dir="$(mktemp -d /tmp/wumblers-postgres.XXXXXX)"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -A trust -U wumblers --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    port=5432
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-k $dir -c listen_addresses='' -p $port -c fsync=on -c max_connections=400" start >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    as_owner "$bin/createdb" -h "$dir" -p "$port" -U wumblers wumblers >/dev/null
    echo "export WUMBLERS_TEST_POSTGRES='postgresql://wumblers@/wumblers?host=$dir&port=$port'"
    echo "export WUMBLERS_TEST_POSTGRES_DIR='$dir'"
    ;;
  stop)
    dir="${2:?the folder that start printed}"
    case "$dir" in /tmp/wumblers-postgres.*) ;; *) echo "not a test server's folder: $dir" >&2; exit 1 ;; esac
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start | stop DIR" >&2
    exit 2
    ;;
esac

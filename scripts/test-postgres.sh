#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: `start DIR` runs one on a free loopback port
# with its data in a temporary folder and writes its URL to DIR/url; `stop DIR` ends it and
# removes the data. Durability is off: the tests need a real server, not a safe one.
set -euo pipefail
command=${1:?start or stop}
dir=${2:?state folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "test-postgres: PostgreSQL is not installed (scripts/deps.sh)" >&2; exit 1; }
# PostgreSQL refuses to run as root; the package's own account runs it then.
as=()
[ "$(id -u)" = 0 ] && as=(runuser -u postgres --)

stop() {
    [ -f "$dir/data" ] || return 0
    local data
    data=$(cat "$dir/data")
    "${as[@]}" "$bin/pg_ctl" -D "$data/db" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$data" "$dir/data" "$dir/url"
}

case $command in
start)
    stop
    mkdir -p "$dir"
    data=$(mktemp -d /tmp/hh-postgres.XXXXXX)
    [ "$(id -u)" = 0 ] && chown postgres: "$data"
    echo "$data" >"$dir/data"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "${as[@]}" "$bin/initdb" -D "$data/db" -A trust -U hookhammer -E UTF8 --no-sync >"$data/initdb.log" 2>&1 ||
        { cat "$data/initdb.log" >&2; exit 1; }
    "${as[@]}" "$bin/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $data -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null || { cat "$data/server.log" >&2; exit 1; }
    echo "postgresql://hookhammer@127.0.0.1:$port/postgres" >"$dir/url"
    echo "test-postgres: cluster on 127.0.0.1:$port"
    ;;
stop) stop ;;
*) echo "test-postgres: start or stop" >&2; exit 2 ;;
esac

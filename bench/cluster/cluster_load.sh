#!/usr/bin/env bash
# Bots spread over several room servers sharing one Redis directory, all on this machine.
# Prints each bots run's JSON line (clients, errors, latency), the servers' CPU and the
# directory's view (servers and rooms listed) at the end.
#
#   bench/cluster/cluster_load.sh BUILD_DIR [CLIENTS_PER_SERVER] [SECONDS] [SERVERS]
#   bench/cluster/cluster_load.sh build 1000 20 3
set -euo pipefail
build=${1:?build directory}
per_server=${2:-1000}
seconds=${3:-20}
count=${4:-3}
work=$(mktemp -d)
redis_port=$((20000 + RANDOM % 20000))
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    redis-cli -p "$redis_port" shutdown nosave >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no --dir "$work" \
    --daemonize yes --logfile "$work/redis.log"
sleep 0.3
ports=()
for i in $(seq 1 "$count"); do
    port=$((redis_port + 100 * i))
    ports+=("$port")
    "$build/src/app/server/hookhammer-server" --bind 127.0.0.1 --port "$port" --allow-guests true \
        --peers-per-address 4000 --chat-port 0 --voice-port 0 --accounts false --files false \
        --admin-port 0 --stats-interval-seconds 10 --redis "127.0.0.1:$redis_port" \
        2>"$work/server$i.log" &
    pids+=($!)
done
sleep 1
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
bots=()
for i in $(seq 1 "$count"); do
    # Each server's bots play their own version, so their rooms never collide by name.
    "$build/tools/bots/hookhammer-bots" --server "127.0.0.1:${ports[$((i - 1))]}" \
        --clients "$per_server" --room-size 4 --seconds "$seconds" --app-version "bots-$i" \
        >"$work/bots$i.json" 2>"$work/bots$i.err" &
    bots+=($!)
done
sleep $((seconds / 2))
echo "directory mid-run: $(redis-cli -p "$redis_port" --scan --pattern 'hh:server:*' | wc -l) servers," \
    "$(for k in $(redis-cli -p "$redis_port" --scan --pattern 'hh:rooms:*'); do redis-cli -p "$redis_port" hlen "$k"; done | awk '{s += $1} END {print s + 0}') rooms," \
    "$(for k in $(redis-cli -p "$redis_port" --scan --pattern 'hh:users:*'); do redis-cli -p "$redis_port" hlen "$k"; done | awk '{s += $1} END {print s + 0}') users"
status=0
for b in "${bots[@]}"; do wait "$b" || status=1; done
for i in $(seq 1 "$count"); do
    echo "server $i: $(ps -o time= -p "${pids[$((i - 1))]}") cpu; bots: $(cat "$work/bots$i.json")"
    grep '^bot ' "$work/bots$i.err" | head -3 || true
done
exit $status

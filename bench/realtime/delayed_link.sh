#!/usr/bin/env bash
# The load benchmark over a slow, lossy link: the server in one network namespace, the bots in
# another, their tap devices joined by two vde switches and a wirefilter that delays each
# datagram DELAY_MS each way and drops LOSS percent. Needs root. Namespaces, switches and
# filter go when the script ends; the addresses exist only inside the two namespaces.
#
#   bench/realtime/delayed_link.sh BUILD_DIR DELAY_MS LOSS_PERCENT [CLIENTS] [SECONDS] [CORES]
#   bench/realtime/delayed_link.sh build 100 10 40 20 2,3
set -euo pipefail
build=$(realpath "${1:?build directory}")
delay=${2:?delay in ms, each way}
loss=${3:?loss percent}
clients=${4:-40}
seconds=${5:-20}
cores=${6:-0,1}
id=$$
server_ns="hh-slow-s-$id"
bots_ns="hh-slow-b-$id"
dir=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    for p in "$dir"/*.pid; do [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null || true; done
    ip netns del "$server_ns" 2>/dev/null || true
    ip netns del "$bots_ns" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
side() {  # namespace, address
    ip netns add "$1"
    ip netns exec "$1" ip link set lo up
    ip netns exec "$1" ip tuntap add dev hh0 mode tap
    ip netns exec "$1" ip addr add "$2/24" dev hh0
    ip netns exec "$1" ip link set hh0 up
    vde_switch -s "$dir/$1.sw" -d -p "$dir/$1.switch.pid"
    ip netns exec "$1" vde_plug2tap -s "$dir/$1.sw" -d -P "$dir/$1.plug.pid" hh0
}
side "$server_ns" 10.231.0.1
side "$bots_ns" 10.231.0.2
wirefilter --daemon --pidfile "$dir/filter.pid" -v "$dir/$server_ns.sw:$dir/$bots_ns.sw" \
    -d "$delay" -l "$loss"
echo "two namespaces joined by a wirefilter: ${delay} ms each way, ${loss}% loss"
port=$((20000 + RANDOM % 20000))
log="$dir/server.log"
ip netns exec "$server_ns" taskset -c "$cores" "$build/src/app/server/hookhammer-server" \
    --bind 10.231.0.1 --port "$port" --allow-guests true --peers-per-address 4000 \
    --stats-interval-seconds 5 --accounts false --files false --chat-port 0 --voice-port 0 \
    2>"$log" &
server=$!
sleep 1
status=0
ip netns exec "$bots_ns" taskset -c "$cores" "$build/tools/bots/hookhammer-bots" \
    --server "10.231.0.1:$port" --clients "$clients" --room-size 4 --seconds "$seconds" \
    2>"$dir/bots.err" || status=$?
grep '^bot ' "$dir/bots.err" | head -5 || true
grep -v '^bot ' "$dir/bots.err" || true
kill -INT "$server"
wait "$server" || true
server=""
grep -E '^(stats|enet: dropping)' "$log" | tail -6
exit $status

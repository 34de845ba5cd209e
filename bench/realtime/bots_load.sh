#!/usr/bin/env bash
# The load benchmark: a room server and hookhammer-bots on loopback, both pinned to the same
# cores. Prints the bots' JSON line, the CPU time each side used and the server's stats lines
# (relay delay from the kernel's receive stamp to the end of the flush).
#
#   bench/realtime/bots_load.sh BUILD_DIR [CLIENTS] [SECONDS] [CORES] [BOT_CORES] [bot flags...]
#   bench/realtime/bots_load.sh build 2000 20 0,1
set -euo pipefail
build=${1:?build directory}
clients=${2:-2000}
seconds=${3:-20}
cores=${4:-0,1}
bot_cores=${5:-$cores}
shift $(($# < 5 ? $# : 5))
port=$((20000 + RANDOM % 20000))
log=$(mktemp)
taskset -c "$cores" "$build/src/app/server/hookhammer-server" --bind 127.0.0.1 --port "$port" \
    --allow-guests true --peers-per-address 4000 --stats-interval-seconds 5 \
    --accounts false --files false --chat-port 0 --voice-port 0 ${SERVER_FLAGS:-} \
    2>"$log" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
sleep 0.5
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
bots_log=$(mktemp)
/usr/bin/time -f "bots: %U s user, %S s system, %e s wall" \
    taskset -c "$bot_cores" "$build/tools/bots/hookhammer-bots" --server "127.0.0.1:$port" \
    --clients "$clients" --room-size "${ROOM_SIZE:-4}" --seconds "$seconds" "$@" 2>"$bots_log" || status=$?
# One line per bot that ended badly; the first few tell what went wrong.
grep '^bot ' "$bots_log" | head -5 || true
grep -v '^bot ' "$bots_log" || true
rm -f "$bots_log"
echo "server: $(ps -o time= -p $server) cpu, $(ps -o etime= -p $server) wall"
kill -INT $server
wait $server || true
grep -E '^(stats|enet):' "$log"
exit $status

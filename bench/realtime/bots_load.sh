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
# Every bot comes from 127.0.0.1, and the limit of connections per address counts all threads.
taskset -c "$cores" "$build/src/app/server/hookhammer-server" --bind 127.0.0.1 --port "$port" \
    --allow-guests true --peers-per-address "$((clients > 4000 ? clients : 4000))" \
    --stats-interval-seconds 5 \
    --accounts false --files false --chat-port 0 --voice-port 0 ${SERVER_FLAGS:-} \
    2>"$log" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log" "$log.summary"' EXIT
sleep 0.5
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
bots_log=$(mktemp)
/usr/bin/time -f "bots: %U s user, %S s system, %e s wall" \
    taskset -c "$bot_cores" "$build/tools/bots/hookhammer-bots" --server "127.0.0.1:$port" \
    --clients "$clients" --room-size "${ROOM_SIZE:-4}" --seconds "$seconds" "$@" \
    >"$bots_log.json" 2>"$bots_log" || status=$?
# One line per bot that ended badly; the first few tell what went wrong.
grep '^bot ' "$bots_log" | head -5 || true
grep -v '^bot ' "$bots_log" || true
json=$(cat "$bots_log.json")
echo "$json"
rm -f "$bots_log" "$bots_log.json"
echo "server: $(ps -o time= -p $server) cpu, $(ps -o etime= -p $server) wall"
kill -INT $server
wait $server || true
grep -E '^(stats|enet):' "$log"
# One line to compare runs by: the bots' figures, and the server's from its stats windows
# while every client was connected (the first window of each thread and the closing lines,
# taken after the clients left, are left out): CPU and CPU wait per second over all threads,
# the median and the worst window's relay p99, and datagrams moved per system call.
field() { echo "$json" | sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }
threads=$(grep -c '^enet: socket buffers' "$log" || true)
grep '^stats:' "$log" | grep -v ' 0 sessions' | awk '
    { key = $0 ~ /thread [0-9]+:/ ? $3 : "1" }
    seen[key]++ {
        for (i = 1; i < NF; i++) {
            if ($i == "cpu" && $(i + 2) == "ms,") cpu += $(i + 1)
            if ($i == "waited") wait += $(i + 4)
            if ($i == "in," && $(i + 2) == "out") moved += $(i - 2) + $(i + 1)
            if ($i == "system" && $(i + 1) == "calls,") calls += $(i - 3) + $(i - 1)
        }
        match($0, /p50=[0-9]+/); p50 = substr($0, RSTART + 4, RLENGTH - 4)
        match($0, /p99=[0-9]+/); print "window", p50, substr($0, RSTART + 4, RLENGTH - 4)
        n++
    }
    END { print "total", cpu + 0, wait + 0, moved + 0, calls + 0, n + 0 }' >"$log.summary"
read -r _ cpu wait moved calls windows < <(grep '^total' "$log.summary")
middle() { grep '^window' "$log.summary" | sort -n -k"$1" | awk -v k="$1" \
    '{ v[NR] = $k } END { print NR ? v[int((NR + 1) / 2)] : 0 }'; }
worst=$(grep '^window' "$log.summary" | sort -n -k3 | tail -1 | cut -d' ' -f3)
per_s() { [ "${windows:-0}" -gt 0 ] && echo $(($1 * ${threads:-1} / (windows * 5))) || echo 0; }
echo "SUMMARY bots_load load=$(cut -d' ' -f1 /proc/loadavg) clients=$clients" \
    "server_threads=${threads:-1} errors=$(field errors) bots_p50_ms=$(field p50_ms)" \
    "bots_p99_ms=$(field p99_ms) server_cpu_ms_per_s=$(per_s "${cpu:-0}")" \
    "server_wait_ms_per_s=$(per_s "${wait:-0}") relay_p50_us=$(middle 2)" \
    "relay_p99_us=$(middle 3) relay_p99_worst_us=${worst:-0}" \
    "datagrams_per_call=$(awk -v m="${moved:-0}" -v c="${calls:-0}" 'BEGIN { printf "%.1f", c ? m / c : 0 }')"
rm -f "$log.summary"
exit $status

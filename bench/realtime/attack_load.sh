#!/usr/bin/env bash
# One attack against a room server while a small bot crowd plays beside it: the attack's
# SUMMARY line (what it cost the server), the bots' JSON line (their latency and errors through
# the attack) and the server's stats lines. Server, bots and attacker on loopback.
#
#   bench/realtime/attack_load.sh BUILD_DIR ATTACK [SECONDS] [CORES] [BOTS] [attack flags...]
#   bench/realtime/attack_load.sh build halfopen 10 2,3
set -euo pipefail
build=${1:?build directory}
attack=${2:?properties, lobby, guess or halfopen}
seconds=${3:-10}
cores=${4:-0,1}
bots=${5:-40}
shift $(($# < 5 ? $# : 5))
port=$((20000 + RANDOM % 20000))
log=$(mktemp)
taskset -c "$cores" "$build/src/app/server/hookhammer-server" --bind 127.0.0.1 --port "$port" \
    --allow-guests true --peers-per-address 64 --stats-interval-seconds 5 \
    --accounts false --files false --chat-port 0 --voice-port 0 ${SERVER_FLAGS:-} 2>"$log" &
server=$!
bots_out=$(mktemp)
trap 'kill $server 2>/dev/null || true; rm -f "$log" "$bots_out"' EXIT
sleep 0.5
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# The bots gather for a few seconds and then measure for as long as the attack lasts.
taskset -c "$cores" "$build/tools/bots/hookhammer-bots" --server "127.0.0.1:$port" \
    --clients "$bots" --room-size 4 --seconds "$((seconds + 2))" --ping-every 10 \
    >"$bots_out" 2>&1 &
bots_pid=$!
sleep 3.5
taskset -c "$cores" "$build/tools/attack/hookhammer-attack" --server "127.0.0.1:$port" \
    --attack "$attack" --seconds "$seconds" --server-pid "$server" "$@" || true
wait $bots_pid || true
grep -v '^bot ' "$bots_out" || true
grep -c '^bot ' "$bots_out" | sed 's/^/bots that ended badly: /' || true
kill -INT $server
wait $server || true
grep -E '^stats:' "$log" | tail -3

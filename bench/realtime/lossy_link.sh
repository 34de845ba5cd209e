#!/usr/bin/env bash
# The load benchmark over a lossy link: a network namespace of its own (its loopback only),
# nftables dropping LOSS percent of the room service's datagrams each way, then bots_load.sh
# inside it. Needs root (namespaces, nftables). The namespace goes when the script ends.
#
#   bench/realtime/lossy_link.sh BUILD_DIR LOSS_PERCENT [CLIENTS] [SECONDS] [CORES] [bot flags...]
#   bench/realtime/lossy_link.sh build 30 40 20 2,3
set -euo pipefail
build=$(realpath "${1:?build directory}")
loss=${2:?loss percent each way}
clients=${3:-40}
seconds=${4:-20}
cores=${5:-0,1}
shift $(($# < 5 ? $# : 5))
here=$(dirname "$(realpath "$0")")
ns="hh-loss-$$"
ip netns add "$ns"
trap 'ip netns del "$ns"' EXIT
ip netns exec "$ns" ip link set lo up
# The server's port is drawn by bots_load.sh; every UDP datagram on the namespace's loopback
# is the room service's, so the rule needs no port. Dropped on the way in, so the sender's
# sendmsg succeeds as it would on a real lossy path.
ip netns exec "$ns" nft -f - <<EOF
table inet loss {
    chain out {
        type filter hook input priority 0;
        meta l4proto udp numgen random mod 100 < $loss drop
    }
}
EOF
echo "namespace $ns: ${loss}% of UDP datagrams dropped each way"
ip netns exec "$ns" "$here/bots_load.sh" "$build" "$clients" "$seconds" "$cores" "$cores" "$@"

#!/usr/bin/env bash
# Time from a quick match to the first tick of the match, per path, across
# the routers of tests/server/netns-kit.sh (network namespaces; needs
# root): two homes behind ordinary routers (direct), two players in one
# home (on their LAN addresses), a home behind a router that changes its
# port for every destination (through the relay). Each cable between a
# router and the internet has DELAY_MS each way and loses LOSS_PER_MILLE of
# the datagrams, so a round trip between two homes is four cable delays.
#
#   bench/online-paths.sh BUILD_DIR [RUNS] [DELAY_MS] [LOSS_PER_MILLE]
#
# For each run and path it prints the joiner's time from its click (the
# quick match request) to its first tick (the host had been waiting), the
# host's time from the match found to a ready connection, and the round
# trip ENet measured; then the median and the worst per path.
set -uo pipefail
build="${1:?usage: online-paths.sh BUILD_DIR [RUNS] [DELAY_MS] [LOSS_PER_MILLE]}"
runs="${2:-5}"
delay="${3:-20}"
loss="${4:-10}"
# shellcheck source=tests/server/netns-kit.sh
source "$(dirname "$0")/../tests/server/netns-kit.sh"
netns_require
netns_up "$build" "$delay" "$loss" "port = 24660" || exit 1

declare -A joiner
for run in $(seq "$runs"); do
    for path in direct lan relay; do
        case $path in
            direct) a=hA1 b=hB1 ;;
            lan) a=hA1 b=hA2 ;;
            relay) a=hS1 b=hB2 ;;
        esac
        netns_client "$a" "h-$path-$run" --server "$netns_server" --name Host --quick --ticks 50 --timeout 30
        h=$netns_last
        sleep 0.3
        netns_client "$b" "j-$path-$run" --server "$netns_server" --name Join --quick --ticks 50 --timeout 30
        wait "$h" "$netns_last"
        got="$(netns_field "j-$path-$run" path)"
        j="$(netns_field "j-$path-$run" first-tick-ms)"
        meet="$(netns_field "h-$path-$run" meet-ms)"
        echo "run $run $path: path $got, joiner click -> first tick ${j:-?} ms, host meet ${meet:-?} ms, rtt $(netns_field "j-$path-$run" rtt-ms) ms"
        joiner[$path]+="${j:-99999} "
    done
done

summary() { # values...
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "median %d ms, worst %d ms", v[int((NR + 1) / 2)], v[NR] }'
}
echo "cables: ${delay} ms each way, ${loss} per mille lost; ${runs} runs"
for path in direct lan relay; do
    # shellcheck disable=SC2086
    echo "$path: quick match -> first tick (joiner): $(summary ${joiner[$path]})"
done

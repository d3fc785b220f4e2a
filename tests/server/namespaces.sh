#!/usr/bin/env bash
# Online play across routers, with the real server program and real games
# (online_client), in the network namespaces of netns-kit.sh: two homes
# behind ordinary routers meet directly; the router that changes its port
# for every destination falls back to the relay; two players in one home
# meet on their LAN addresses; a game hosted in a home is found there by
# broadcast and joined. Each pair plays a whole computer match over cables
# of 5 ms with 2% of the datagrams lost, and both sides must end on the
# same final court.
#
#   tests/server/namespaces.sh BUILD_DIR
#
# Needs root (network namespaces). Without it the test is skipped with
# status 77 and the reason, except under CI (CI=true), where it fails: CI
# runs as root and must never lose this test quietly.
set -uo pipefail
build="${1:?usage: namespaces.sh BUILD_DIR}"
# shellcheck source=tests/server/netns-kit.sh
source "$(dirname "$0")/netns-kit.sh"
netns_require
# The games here step ten times as fast as the real game (2 ms ticks), so
# the relay lets through ten times a match's datagrams.
netns_up "$build" 5 20 "port = 24660
status_seconds = 5
relay_datagrams_per_second = 2000" || exit 1

play() { # namespace output args...
    netns_client "$1" "$2" --tick-ms 2 --timeout 150 "${@:3}"
}

failures=0
check() { # what condition...
    local what="$1"
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}
# Both played the whole match (no error) and end on the same court.
same_end() {
    [ -n "$(netns_result "$1")" ] && [ "$(netns_result "$1")" = "$(netns_result "$2")" ] &&
        ! grep -q '^error:' "$netns_work/$1" "$netns_work/$2"
}

s="$netns_server"
w="$netns_work"
# Two homes behind ordinary routers; the symmetric router with home B; two
# players in home A through the server by room code. At once.
play hA1 cone-host --server "$s" --name Ann --quick --strength champion
cone_host=$netns_last
sleep 0.5
play hB1 cone-join --server "$s" --name Bob --quick --strength beginner
cone_join=$netns_last
wait "$cone_host" "$cone_join"
play hS1 sym-host --server "$s" --name Sam --host-private "Sam's" --code-file "$w/code" --strength champion
sym_host=$netns_last
play hB2 sym-join --server "$s" --name Bea --join-code "@$w/code" --strength beginner
sym_join=$netns_last
play hA1 home-host --server "$s" --name Ann --host-private Kitchen --code-file "$w/code2" --strength champion
home_host=$netns_last
play hA2 home-join --server "$s" --name Al --join-code "@$w/code2" --strength beginner
home_join=$netns_last
wait "$sym_host" "$sym_join" "$home_host" "$home_join"
# The same home on this network, without the server.
play hA1 lan-host --lan-host Den --name Ann --strength champion
lan_host=$netns_last
play hA2 lan-find --lan-find --name Al --strength beginner
lan_find=$netns_last
wait "$lan_host" "$lan_find"

# A cable pulled in the middle of a relayed match: the other side is told
# its partner left (after the session's 5 s of silence), and ends.
play hS1 cut-host --server "$s" --name Sam --quick --strength champion
cut_host=$netns_last
sleep 0.5
play hB1 cut-join --server "$s" --name Bob --quick --strength champion
cut_join=$netns_last
for _ in $(seq 200); do
    grep -q '^first-tick-ms' "$w/cut-join" && break
    sleep 0.05
done
sleep 1
netns_in rS ip link set wan down
cut_at=$(date +%s)
wait "$cut_join"
cut_took=$(( $(date +%s) - cut_at ))
kill "$cut_host" 2>/dev/null
wait "$cut_host" 2>/dev/null

for f in cone-host cone-join sym-host sym-join home-host home-join lan-host lan-find cut-join; do
    echo "--- $f"
    cat "$w/$f"
done
echo "--- server"
cat "$w/server.log"

check "two ordinary routers: the host's path is direct" [ "$(netns_field cone-host path)" = direct ]
check "two ordinary routers: the joiner's path is direct" [ "$(netns_field cone-join path)" = direct ]
check "two ordinary routers: both play the match to the same end" same_end cone-host cone-join
check "a symmetric router: the host plays through the relay" [ "$(netns_field sym-host path)" = relay ]
check "a symmetric router: the joiner plays through the relay" [ "$(netns_field sym-join path)" = relay ]
check "a symmetric router: both play the match to the same end" same_end sym-host sym-join
check "one home: the host meets on its LAN address" [ "$(netns_field home-host path)" = lan ]
check "one home: the joiner meets on the host's LAN address" [ "$(netns_field home-join path)" = lan ]
check "one home: both play the match to the same end" same_end home-host home-join
check "this network: the game is found by broadcast" grep -q '^found "Den" by Ann' "$w/lan-find"
check "this network: both play the match to the same end" same_end lan-host lan-find
check "the server relayed the symmetric router's match" grep -q "relay ready" "$w/server.log"
check "a pulled cable: the other side is told its partner left" \
    grep -q '^error: The other player left the match.' "$w/cut-join"
check "a pulled cable: it is told within the 5 s of silence and a little" [ "$cut_took" -le 8 ]

echo "$((14 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]

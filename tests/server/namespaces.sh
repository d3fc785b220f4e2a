#!/usr/bin/env bash
# Online play across routers, with the real server program and real games
# (online_client), in network namespaces made here and removed at the end:
#
#   pub            the internet: a bridge 203.0.113.0/24; the game server at
#                  203.0.113.1
#   rA, rB         home routers (nftables masquerade, which keeps a port
#                  for every destination, like most home routers)
#   rS             a router that gives every destination a new port
#                  (masquerade random), like a symmetric NAT
#   hA1, hA2       two players in home A (10.0.1.0/24)
#   hB1, hB2       players in home B (10.0.2.0/24)
#   hS1            a player behind the symmetric router (10.0.3.0/24)
#
# Every router drops datagrams from outside that open no connection it
# knows (`ct state new drop` on its outside interface), as home routers do;
# without it a datagram arriving before the inside has sent anything leaves
# a half-open entry that spoils the mapping the inside gets next.
#
# Checks: two homes behind ordinary routers meet directly; the symmetric
# router falls back to the relay; two players in one home meet on their LAN
# addresses; a game hosted in a home is found there by broadcast and
# joined. Each pair plays a whole computer match, and both sides must end
# on the same final court. Traffic stays between the namespaces made here.
#
#   tests/server/namespaces.sh BUILD_DIR
#
# Needs root (network namespaces). Without it the test is skipped with
# status 77 and the reason, except under CI (CI=true), where it fails: CI
# runs as root and must never lose this test quietly.
set -uo pipefail
build="${1:?usage: namespaces.sh BUILD_DIR}"
server_bin="$build/server/jelly-jumper-server"
client_bin="$build/bench/online_client"
run_dir="$build/run"

if [ "$(id -u)" -ne 0 ] || ! command -v nft >/dev/null || ! command -v ip >/dev/null; then
    why="needs root, ip (iproute2) and nft (nftables) to make network namespaces"
    if [ "${CI:-}" = "true" ]; then
        echo "FAIL: $why" >&2
        exit 1
    fi
    echo "SKIPPED: $why" >&2
    exit 77
fi

pre="jjn$$"
work="$(mktemp -d /tmp/jj-namespaces.XXXXXX)"
pids=()
spaces=(pub rA rB rS hA1 hA2 hB1 hB2 hS1)

cleanup() {
    local p s
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null
    done
    for p in "${pids[@]}"; do
        wait "$p" 2>/dev/null
    done
    for s in "${spaces[@]}"; do
        ip netns pids "$pre$s" 2>/dev/null | xargs -r kill -9 2>/dev/null
        ip netns del "$pre$s" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Namespaces left by a run that was killed outright (its pid is gone).
for stale in $(ip netns list | awk '{print $1}' | grep -E '^jjn[0-9]+' || true); do
    owner="$(echo "$stale" | sed -E 's/^jjn([0-9]+).*/\1/')"
    if ! kill -0 "$owner" 2>/dev/null; then
        ip netns pids "$stale" 2>/dev/null | xargs -r kill -9 2>/dev/null
        ip netns del "$stale" 2>/dev/null
    fi
done

ns() { ip netns exec "$pre$1" "${@:2}"; }

for s in "${spaces[@]}"; do
    ip netns add "$pre$s" || exit 1
    ns "$s" ip link set lo up
done

# The internet.
ns pub ip link add br0 type bridge
ns pub ip addr add 203.0.113.1/24 dev br0
ns pub ip link set br0 up

# A router: its outside on the internet's bridge, its inside a bridge of
# its own home.
router() { # name wan-address lan-prefix masquerade-options
    local r="$1" wan="$2" lan="$3" opts="$4"
    ip link add "${pre}w$r" netns "${pre}pub" type veth peer name wan netns "$pre$r"
    ns pub ip link set "${pre}w$r" master br0 up
    ns "$r" ip addr add "$wan/24" dev wan
    ns "$r" ip link set wan up
    ns "$r" ip link add lan type bridge
    ns "$r" ip addr add "$lan.1/24" brd + dev lan
    ns "$r" ip link set lan up
    ns "$r" sysctl -qw net.ipv4.ip_forward=1
    ns "$r" nft -f - <<NFT
table ip nat {
    chain post {
        type nat hook postrouting priority 100;
        oifname "wan" masquerade $opts
    }
}
table inet guard {
    chain forward {
        type filter hook forward priority 0;
        iifname "wan" ct state new drop
    }
    chain input {
        type filter hook input priority 0;
        iifname "wan" ct state new drop
    }
}
NFT
}

# A player's machine in a home.
machine() { # name router lan-prefix last-byte
    local h="$1" r="$2" lan="$3" last="$4"
    ip link add "${pre}l$h" netns "$pre$r" type veth peer name eth0 netns "$pre$h"
    ns "$r" ip link set "${pre}l$h" master lan up
    ns "$h" ip addr add "$lan.$last/24" brd + dev eth0
    ns "$h" ip link set eth0 up
    ns "$h" ip route add default via "$lan.1"
}

router rA 203.0.113.2 10.0.1 ""
router rB 203.0.113.3 10.0.2 ""
router rS 203.0.113.4 10.0.3 "random"
machine hA1 rA 10.0.1 2
machine hA2 rA 10.0.1 3
machine hB1 rB 10.0.2 2
machine hB2 rB 10.0.2 3
machine hS1 rS 10.0.3 2

# The games here step ten times as fast as the real game (2 ms ticks), so
# the relay lets through ten times a match's datagrams.
printf 'port = 24660\nstatus_seconds = 5\nrelay_datagrams_per_second = 2000\n' > "$work/server.conf"
ns pub "$server_bin" --config "$work/server.conf" > "$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    grep -q "listening" "$work/server.log" && break
    sleep 0.05
done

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

client() { # namespace output-name args...
    local h="$1" out="$2"
    shift 2
    ns "$h" "$client_bin" --run-dir "$run_dir" --tick-ms 2 --timeout 120 "$@" > "$work/$out" 2>&1 &
    pids+=($!)
}

field() { # output-name key
    sed -n "s/^$2 //p" "$work/$1" | head -1
}
result() { sed -n 's/^result .*hash=\(0x[0-9a-f]*\).*/\1/p' "$work/$1"; }
# Both played the whole match (no error) and end on the same court.
same_end() {
    [ -n "$(result "$1")" ] && [ "$(result "$1")" = "$(result "$2")" ] &&
        ! grep -q '^error:' "$work/$1" "$work/$2"
}
wait_all() {
    local p
    for p in "$@"; do
        wait "$p"
    done
}

server="203.0.113.1"
# Two homes behind ordinary routers, and the symmetric router with home B.
client hA1 cone-host --server "$server" --name Ann --quick --strength champion
cone_host=${pids[-1]}
sleep 0.3
client hB1 cone-join --server "$server" --name Bob --quick --strength beginner
cone_join=${pids[-1]}
wait_all "$cone_host" "$cone_join"
client hS1 sym-host --server "$server" --name Sam --host-private "Sam's" --code-file "$work/code" --strength champion
sym_host=${pids[-1]}
client hB2 sym-join --server "$server" --name Bea --join-code "@$work/code" --strength beginner
sym_join=${pids[-1]}
# Two players in home A: through the server by room code, then on this
# network by broadcast.
client hA1 home-host --server "$server" --name Ann --host-private "Kitchen" --code-file "$work/code2" --strength champion
home_host=${pids[-1]}
client hA2 home-join --server "$server" --name Al --join-code "@$work/code2" --strength beginner
home_join=${pids[-1]}
wait_all "$sym_host" "$sym_join" "$home_host" "$home_join"
client hA1 lan-host --lan-host "Den" --name Ann --strength champion
lan_host=${pids[-1]}
client hA2 lan-find --lan-find --name Al --strength beginner
lan_find=${pids[-1]}
wait_all "$lan_host" "$lan_find"

for f in cone-host cone-join sym-host sym-join home-host home-join lan-host lan-find; do
    echo "--- $f"
    cat "$work/$f"
done
echo "--- server"
cat "$work/server.log"

check "two ordinary routers: the host's path is direct" [ "$(field cone-host path)" = direct ]
check "two ordinary routers: the joiner's path is direct" [ "$(field cone-join path)" = direct ]
check "two ordinary routers: both play the match to the same end" same_end cone-host cone-join
check "a symmetric router: the host plays through the relay" [ "$(field sym-host path)" = relay ]
check "a symmetric router: the joiner plays through the relay" [ "$(field sym-join path)" = relay ]
check "a symmetric router: both play the match to the same end" same_end sym-host sym-join
check "one home: the host meets on its LAN address" [ "$(field home-host path)" = lan ]
check "one home: the joiner meets on the host's LAN address" [ "$(field home-join path)" = lan ]
check "one home: both play the match to the same end" same_end home-host home-join
check "this network: the game is found by broadcast" grep -q '^found "Den" by Ann' "$work/lan-find"
check "this network: both play the match to the same end" same_end lan-host lan-find
check "the server relayed the symmetric router's match" grep -q "relay ready" "$work/server.log"

echo "$((12 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]

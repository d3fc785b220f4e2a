# Sourced by the online tests and benchmarks that run across routers: a set
# of network namespaces made here and removed at the end (even when the
# script is interrupted; a later run also removes those of a run that was
# killed outright), with the real server program in it.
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
# Each router is joined to the internet by a cable with a delay and losses
# (jj_wire, in user space: the kernel here has no netem), and drops
# datagrams from outside that open no connection it knows (`ct state new
# drop` on its outside interface), as home routers do; without it a
# datagram arriving before the inside has sent anything leaves a half-open
# entry that spoils the mapping the inside gets next. Traffic stays between
# the namespaces made here.
#
#   netns_require                 root, ip and nft, or skip (77; under
#                                 CI=true fail) with the reason
#   netns_up BUILD DELAY_MS LOSS_PER_MILLE SERVER_SETTINGS
#   netns_client NAMESPACE OUTPUT ARGS...   an online_client in the background
#                                 ($netns_last is its pid)
#   netns_field OUTPUT KEY        the first "KEY value" line's value
#   netns_result OUTPUT           the final court's hash

netns_require() {
    if [ "$(id -u)" -ne 0 ] || ! command -v nft >/dev/null || ! command -v ip >/dev/null; then
        local why="needs root, ip (iproute2) and nft (nftables) to make network namespaces"
        if [ "${CI:-}" = "true" ]; then
            echo "FAIL: $why" >&2
            exit 1
        fi
        echo "SKIPPED: $why" >&2
        exit 77
    fi
}

netns_pre="jjn$$"
netns_work="$(mktemp -d /tmp/jj-namespaces.XXXXXX)"
netns_pids=()
netns_spaces=(pub rA rB rS hA1 hA2 hB1 hB2 hS1)
netns_server=203.0.113.1

netns_cleanup() {
    local p s
    for p in "${netns_pids[@]}"; do
        kill "$p" 2>/dev/null
    done
    for p in "${netns_pids[@]}"; do
        wait "$p" 2>/dev/null
    done
    for s in "${netns_spaces[@]}"; do
        ip netns pids "$netns_pre$s" 2>/dev/null | xargs -r kill -9 2>/dev/null
        ip netns del "$netns_pre$s" 2>/dev/null
    done
    rm -rf "$netns_work"
}
trap netns_cleanup EXIT
trap 'exit 130' INT TERM

netns_in() { ip netns exec "$netns_pre$1" "${@:2}"; }

netns_up() { # build delay-ms loss-per-mille server-settings
    netns_build="$1"
    local delay="$2" loss="$3" settings="$4" stale owner s
    # Namespaces left by a run that was killed outright (its pid is gone).
    for stale in $(ip netns list | awk '{print $1}' | grep -E '^jjn[0-9]+' || true); do
        owner="$(echo "$stale" | sed -E 's/^jjn([0-9]+).*/\1/')"
        if ! kill -0 "$owner" 2>/dev/null; then
            ip netns pids "$stale" 2>/dev/null | xargs -r kill -9 2>/dev/null
            ip netns del "$stale" 2>/dev/null
        fi
    done
    for s in "${netns_spaces[@]}"; do
        ip netns add "$netns_pre$s" || return 1
        netns_in "$s" ip link set lo up
    done
    netns_in pub ip link add br0 type bridge
    netns_in pub ip addr add "$netns_server/24" dev br0
    netns_in pub ip link set br0 up
    netns_router rA 203.0.113.2 10.0.1 "" "$delay" "$loss" 1
    netns_router rB 203.0.113.3 10.0.2 "" "$delay" "$loss" 2
    netns_router rS 203.0.113.4 10.0.3 "random" "$delay" "$loss" 3
    netns_machine hA1 rA 10.0.1 2
    netns_machine hA2 rA 10.0.1 3
    netns_machine hB1 rB 10.0.2 2
    netns_machine hB2 rB 10.0.2 3
    netns_machine hS1 rS 10.0.3 2
    printf '%s\n' "$settings" > "$netns_work/server.conf"
    netns_in pub "$netns_build/server/jelly-jumper-server" --config "$netns_work/server.conf" \
        > "$netns_work/server.log" 2>&1 &
    netns_pids+=($!)
    for _ in $(seq 100); do
        grep -q "listening" "$netns_work/server.log" && return 0
        sleep 0.05
    done
    echo "the server did not start:" >&2
    cat "$netns_work/server.log" >&2
    return 1
}

# A router: its outside joined to the internet's bridge by a cable with a
# delay, its inside a bridge of its own home.
netns_router() { # name wan-address lan-prefix masquerade-options delay loss seed
    local r="$1" wan="$2" lan="$3" opts="$4" delay="$5" loss="$6" seed="$7"
    local p="$netns_pre"
    ip link add "${p}x$r" netns "${p}pub" type veth peer name wan netns "$p$r"
    ip link add "${p}y$r" netns "${p}pub" type veth peer name "${p}w$r" netns "${p}pub"
    netns_in pub ip link set "${p}w$r" master br0 up
    netns_in pub ip link set "${p}x$r" up
    netns_in pub ip link set "${p}y$r" up
    netns_in pub "$netns_build/tests/server/jj_wire" "${p}x$r" "${p}y$r" "$delay" "$loss" "$seed" &
    netns_pids+=($!)
    netns_in "$r" ip addr add "$wan/24" dev wan
    netns_in "$r" ip link set wan up
    netns_in "$r" ip link add lan type bridge
    netns_in "$r" ip addr add "$lan.1/24" brd + dev lan
    netns_in "$r" ip link set lan up
    netns_in "$r" sysctl -qw net.ipv4.ip_forward=1
    netns_in "$r" nft -f - <<NFT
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
netns_machine() { # name router lan-prefix last-byte
    local h="$1" r="$2" lan="$3" last="$4"
    ip link add "${netns_pre}l$h" netns "$netns_pre$r" type veth peer name eth0 netns "$netns_pre$h"
    netns_in "$r" ip link set "${netns_pre}l$h" master lan up
    netns_in "$h" ip addr add "$lan.$last/24" brd + dev eth0
    netns_in "$h" ip link set eth0 up
    netns_in "$h" ip route add default via "$lan.1"
}

netns_client() { # namespace output args...
    local h="$1" out="$2"
    shift 2
    netns_in "$h" "$netns_build/bench/online_client" --run-dir "$netns_build/run" "$@" \
        > "$netns_work/$out" 2>&1 &
    netns_last=$!
    netns_pids+=($!)
}

netns_field() { sed -n "s/^$2 //p" "$netns_work/$1" | head -1; }
netns_result() { sed -n 's/^result .*hash=\(0x[0-9a-f]*\).*/\1/p' "$netns_work/$1"; }

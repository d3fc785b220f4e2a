#!/usr/bin/env bash
# The real game through many mode changes and many matches, driven with
# xdotool on an X server of its own: prints the game's resident memory
# (VmRSS) at the start, after the mode changes and at the end.
#
#   bench/game-soak.sh [BUILD_DIR] [MODE_CHANGES] [MATCHES]   (build, 100, 100)
#
# The game runs windowed in a scratch copy of the run directory with two
# computer players, so each match plays on its own; a match is left after
# a few seconds with Escape and "OK" ("Really exit?"), a mode change is
# "Apply changes" (Ctrl+Y) with the settings as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
modes="${2:-100}"
matches="${3:-100}"
work=$(mktemp -d /tmp/jj-game-soak-XXXXXX)
xpid=""
game=""
cleanup() {
  if [ -n "$game" ]; then
    kill "$game" 2>/dev/null || true
    { wait "$game"; } 2>/dev/null || true # Allegro ends on SIGTERM by abort()
  fi
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -a "$build/run" "$work/run"
rm -f "$work/run/Jelly.cfg" "$work/run/Jelly.plr"
rm -rf "$work/run/replays"
printf '[GRAPHICS]\nfullscreen = 0\n' >"$work/run/Jelly.cfg"
# Two computer players: a 49-byte record each (name, keys, type 1, colour,
# a spare byte, four 16-bit statistics).
record() {
  printf '%s' "$1"
  head -c $((32 - ${#1})) /dev/zero
  printf '\122\123\124\113\001%b\000' "$2"
  head -c 8 /dev/zero
}
{ printf 'JJPL\002'; record Left '\377\100\100'; record Right '\100\100\377'; } >"$work/run/Jelly.plr"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$game/status"; }
window() { xdotool search --name '^Jelly-Jumper$' 2>/dev/null | head -n1 || true; }
waitWindow() {
  for _ in $(seq 200); do
    w=$(window)
    [ -n "$w" ] && return 0
    sleep 0.1
  done
  echo "no game window" >&2
  exit 1
}
key() { # hold a key about 100 ms
  xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.2
}
chord() { # Ctrl + a letter
  xdotool keydown ctrl; key "$1"; xdotool keyup ctrl; sleep 0.2
}

(cd "$work/run" && exec ./jelly-jumper --windowed) >"$work/game.log" 2>&1 &
game=$!
waitWindow
sleep 3
start=$(rss)
echo "resident memory at the menu:         $start kB"
t0=$(date +%s)
for i in $(seq "$modes"); do
  chord y
  sleep 1
  waitWindow
  sleep 1
  kill -0 "$game" || { echo "the game ended at mode change $i"; cat "$work/game.log"; exit 1; }
done
t1=$(date +%s)
echo "resident memory after $modes mode changes: $(rss) kB ($((t1 - t0)) s)"
for i in $(seq "$matches"); do
  chord p
  sleep 4
  key Escape
  sleep 0.5
  chord o
  sleep 1.5
  kill -0 "$game" || { echo "the game ended at match $i"; cat "$work/game.log"; exit 1; }
done
t2=$(date +%s)
end=$(rss)
echo "resident memory after $matches matches:     $end kB ($((t2 - t1)) s)"
echo "replays kept: $(ls "$work/run/replays" 2>/dev/null | wc -l)"
import -window root "$work/last.png" 2>/dev/null && cp "$work/last.png" /tmp/jj-game-soak-last.png || true

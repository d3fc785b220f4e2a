#!/usr/bin/env bash
# Installs the game's Debian package on a fresh minimal Debian 12 and starts
# it there: makes the system with debootstrap (about two minutes), installs
# the package with `apt install ./jelly-jumper_*.deb` (which brings in its
# dependencies), checks the files and the command line, and runs the game on
# an X server of this machine for a few seconds as a user with an empty home.
# Run as root; not part of the tests.
#
#   scripts/check-package-fresh.sh [PACKAGE.deb]   (default: build/jelly-jumper_*.deb)
set -euo pipefail
root_dir="$(cd "$(dirname "$0")/.." && pwd)"
deb="${1:-$(ls "${JJ_BUILD_DIR:-$root_dir/build}"/jelly-jumper_*.deb | head -n1)}"
deb="$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
# shellcheck source=scripts/fresh-root.sh
source "$root_dir/scripts/fresh-root.sh"
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  jj_fresh_root_cleanup
}
trap cleanup EXIT

echo "== debootstrap bookworm from $mirror"
jj_fresh_root "$work/debootstrap.log" || exit 1
in_root() { chroot "$sys" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games "$@"; }

echo "== apt install ./$(basename "$deb")"
cp "$deb" "$sys/tmp/"
in_root apt-get update -q >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./tmp/$(basename "$deb")" \
  </dev/null | tail -n 3

echo "== files and command line"
in_root test -x /usr/games/jelly-jumper
in_root test -f /usr/share/games/jelly-jumper/jelly.dat
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSerif-Bold.ttf; do
  in_root test -f "/usr/share/games/jelly-jumper/skins/$f"  # the link reaches the font
done
in_root jelly-jumper --version
status=0
in_root jelly-jumper --bogus 2>/dev/null || status=$?
[ "$status" -eq 2 ] || { echo "--bogus answered $status, not 2"; exit 1; }

echo "== the game starts for a user with an empty home"
mkdir -p "$sys/tmp/.X11-unix" "$sys/home/player"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
mount --bind /tmp/.X11-unix "$sys/tmp/.X11-unix"
display=":$(head -n1 "$work/display")"
in_root env HOME=/home/player DISPLAY="$display" jelly-jumper --windowed \
  >"$work/game.log" 2>&1 &
game=$!
sleep 6
if ! kill -0 "$game" 2>/dev/null; then
  echo "the game ended early:"; cat "$work/game.log"; exit 1
fi
kill "$game"; wait "$game" 2>/dev/null || true
in_root test -d /home/player/.config/jelly-jumper
in_root test -d /home/player/.local/share/jelly-jumper/replays
echo "== the package installs and the game runs on a fresh Debian 12"

#!/usr/bin/env bash
# Tries the README's two commands on a fresh minimal Debian 12: makes the
# system with debootstrap, clones this repository into it (the commit checked
# out here), runs `./scripts/run-game.sh` until the menu is on an X screen
# (a screenshot is kept), then `./scripts/run-tests.sh`. Both install what is
# missing themselves, so this shows that scripts/deps.sh is complete.
# Run as root; takes long (the build and the whole suite on a bare machine);
# not part of the tests.
#
#   scripts/check-fresh-machine.sh [LOG_DIR]   (default: a new /tmp/jj-fresh-log-*)
set -euo pipefail
root_dir="$(cd "$(dirname "$0")/.." && pwd)"
logs="${1:-$(mktemp -d /tmp/jj-fresh-log-XXXXXX)}"
mkdir -p "$logs"
[ "$(id -u)" -eq 0 ] || { echo "run as root (debootstrap and chroot)"; exit 2; }
# shellcheck source=scripts/fresh-root.sh
source "$root_dir/scripts/fresh-root.sh"
xpid=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  jj_fresh_root_cleanup
}
trap cleanup EXIT
started=$(date +%s)
stamp() { echo "== [$(( $(date +%s) - started )) s] $*"; }

stamp "debootstrap bookworm from $mirror"
jj_fresh_root "$logs/debootstrap.log" || exit 1
in_root() {
  chroot "$sys" env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

stamp "clone $(git -C "$root_dir" rev-parse --short HEAD) into the new system"
git clone -q --no-hardlinks "$root_dir" "$sys/src/jelly-jumper"
git -C "$sys/src/jelly-jumper" checkout -q "$(git -C "$root_dir" rev-parse HEAD)"

stamp "./scripts/run-game.sh --windowed, until the menu is shown"
mkdir -p "$sys/tmp/.X11-unix"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$logs/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"
mount --bind /tmp/.X11-unix "$sys/tmp/.X11-unix"
# Started by chroot itself (not through the in_root function, which would
# put a shell in between): chroot, env, bash and run-game.sh each exec the
# next, so $game is the game's own process.
chroot "$sys" env -i HOME=/root LANG=C.UTF-8 DISPLAY="$display" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'cd /src/jelly-jumper && exec ./scripts/run-game.sh --windowed' \
  </dev/null >"$logs/run-game.log" 2>&1 &
game=$!
shown=0
while kill -0 "$game" 2>/dev/null; do
  if DISPLAY="$display" xwininfo -root -children 2>/dev/null | grep -q 'Jelly-Jumper'; then
    sleep 3 # let the menu paint
    DISPLAY="$display" import -window root "$logs/menu.png"
    shown=1
    break
  fi
  sleep 5
done
if [ "$shown" -ne 1 ]; then
  echo "the game ended before its window opened:"; tail -30 "$logs/run-game.log"; exit 1
fi
stamp "the menu is on the screen ($logs/menu.png)"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
game=""
umount "$sys/tmp/.X11-unix"

stamp "./scripts/run-tests.sh"
if ! in_root bash -c 'cd /src/jelly-jumper && ./scripts/run-tests.sh' \
  </dev/null >"$logs/run-tests.log" 2>&1; then
  tail -40 "$logs/run-tests.log"; stamp "the tests failed"; exit 1
fi
grep -E 'tests passed|Total Test time' "$logs/run-tests.log" || true
stamp "the README's commands work on a fresh Debian 12 (logs in $logs)"

# Shared by the fresh-machine checks (sourced, not run): a minimal Debian 12
# made with debootstrap in a scratch folder, with /proc, /sys and /dev
# mounted, and everything taken down again at exit.
#
#   $work, $sys              the scratch folder and the new system's root in it
#   $mirror                  the mirror apt here already uses
#   jj_fresh_root LOG        makes the system; LOG gets debootstrap's output
#   jj_fresh_root_cleanup    unmounts and removes it (the caller's EXIT trap calls it)

jj_fresh_root() {
  local log=$1
  debootstrap --variant=minbase bookworm "$sys" "$mirror" >"$log" 2>&1 ||
    { tail -20 "$log"; return 1; }
  mount -t proc proc "$sys/proc"
  mount --bind /sys "$sys/sys"
  mount --bind /dev "$sys/dev"
  mount --bind /dev/pts "$sys/dev/pts"
}

# Processes still running inside the new system (a build the caller's run
# left behind when stopped) would keep its mounts busy, so they go first.
# A mount that will not go is detached lazily, and the folder is removed
# without crossing into any file system mounted in it: removed through a
# bind mount that stayed, it would empty this machine's own /dev.
jj_fresh_root_cleanup() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$sys" ] && kill -9 "${p#/proc/}" 2>/dev/null || true
  done
  for m in tmp/.X11-unix dev/pts dev sys proc; do
    umount "$sys/$m" 2>/dev/null || umount -l "$sys/$m" 2>/dev/null || true
  done
  if grep -q " $work/" /proc/mounts; then
    echo "left $work in place: something is still mounted in it" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}

mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
mirror="${mirror:-http://deb.debian.org/debian}"
work=$(mktemp -d /tmp/jj-fresh-XXXXXX)
sys="$work/root"

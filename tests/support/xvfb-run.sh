#!/usr/bin/env bash
# Runs a command under an X server of its own (Xvfb picks a free display),
# so tests that open windows can run side by side. JJ_XVFB_SCREEN sets the
# screen (default 1024x768x24); an 800x600 screen puts a full-screen game at
# the screen's top-left corner instead of centring it.
set -u
screen_spec="${JJ_XVFB_SCREEN:-1024x768x24}"
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen_spec" -nolisten tcp -noreset 3>"$tmp/display" \
  >"$tmp/log" 2>&1 &
xpid=$!
for _ in $(seq 200); do
  [ -s "$tmp/display" ] && break
  sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
  echo "xvfb-run.sh: Xvfb did not start" >&2
  cat "$tmp/log" >&2
  kill "$xpid" 2>/dev/null
  rm -rf "$tmp"
  exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"
"$@"
rc=$?
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
rm -rf "$tmp"
exit $rc

#!/usr/bin/env bash
# The restless-hand soak of the real game for a long time: the pointer
# sweeping over every button, window and box of the front-end, keys typed
# in between, the game's CPU time watched for a freeze (which prints every
# thread's back-trace). Prints the seconds, hovers, key presses and clicks,
# and the game's resident memory at the start and the end.
#
#   bench/restless-soak.sh [minutes]      (30 unless given)
#
# Runs the suite's RestlessHandsTest from build/ (built if missing) under an
# X server of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-30}"
build="${JJ_BUILD_DIR:-$root/build}"
if [ ! -x "$build/tests/frontend/RestlessHandsTest" ]; then
  "$root/scripts/build.sh" -DJJ_BUILD_TESTS=ON
fi
export JJ_SOAK_SECONDS=$((minutes * 60))
export JJ_XVFB_SCREEN=800x600x24
cd "$build/tests/frontend"
exec "$root/tests/support/xvfb-run.sh" ./RestlessHandsTest

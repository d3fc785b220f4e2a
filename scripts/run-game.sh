#!/usr/bin/env bash
# Installs what is missing, builds the game and its content, and starts it in
# its run directory (build/run), where it keeps Jelly.cfg and Jelly.plr.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
jj_install_deps
"$root/scripts/build.sh" -DJJ_BUILD_TESTS=OFF
cd "${JJ_BUILD_DIR:-$root/build}/run"
exec ./jelly-jumper "$@"

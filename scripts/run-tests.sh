#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Tests that
# need a display start an X server of their own (Xvfb).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
jj_install_deps
"$root/scripts/build.sh" -DJJ_BUILD_TESTS=ON
cd "${JJ_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)" "$@"

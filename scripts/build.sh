#!/usr/bin/env bash
# Configures and builds the project into build/ (or $JJ_BUILD_DIR).
#
# With Ninja (scripts/deps.sh installs it) the build starts sooner and
# rebuilds only what changed, and with ccache a tree built once before (an
# earlier clone, the other build directory of the same compiler) compiles
# again from the cache. A build directory keeps the generator it was made
# with.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${JJ_BUILD_DIR:-$root/build}"
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # The same sources in another folder hit the same cache entries.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"

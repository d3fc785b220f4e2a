#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Tests that
# need a display start an X server of their own (Xvfb).
#
#   run-tests.sh [--fast | --sanitize] [CTEST ARGS...]
#
# --fast runs the unit tier only (no X server, no real time: under a minute),
# the check to run after every change; the whole suite before a commit.
# --sanitize builds with clang, AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer into build-sanitize/ (or $JJ_SANITIZE_BUILD_DIR)
# and runs the whole suite there: any memory fault, leak or undefined
# behaviour fails the test that met it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=0
tier=()
case "${1:-}" in
--sanitize)
  sanitize=1
  shift
  ;;
--fast)
  tier=(-L unit)
  shift
  ;;
esac
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
jj_install_deps
if [ "$sanitize" -eq 1 ]; then
  build="${JJ_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
  JJ_BUILD_DIR="$build" "$root/scripts/build.sh" -DJJ_BUILD_TESTS=ON -DJJ_SANITIZE=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan-suppressions.txt}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  cd "$build"
else
  "$root/scripts/build.sh" -DJJ_BUILD_TESTS=ON
  cd "${JJ_BUILD_DIR:-$root/build}"
fi
ctest --output-on-failure -j"$(nproc)" "${tier[@]}" "$@"

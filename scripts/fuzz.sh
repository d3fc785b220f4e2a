#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each from its seed
# corpus for a bounded time or number of runs. The seed corpus is made from
# the generated content by the ordinary build (build/fuzz-corpus), which is
# brought up to date first.
#
#   fuzz.sh [-t SECONDS] [-n RUNS] [TARGET...]
#
# Defaults: 60 seconds per target, every target (player_file config skin_file
# datafile playlist itf_font truetype replay net_packet). What a target finds
# is written to build-fuzz/findings/<target>/; new inputs of interest go to
# build-fuzz/corpus/<target>/ (the seed corpus is left as it is). Each run's
# last lines (executions, time) are printed; the script fails when any target
# crashed, leaked, hung or ran out of memory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=60
runs=-1
while getopts "t:n:" opt; do
  case "$opt" in
    t) seconds=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) echo "usage: fuzz.sh [-t SECONDS] [-n RUNS] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(player_file config skin_file datafile playlist itf_font truetype replay net_packet)
fi
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
jj_install_deps

plain="${JJ_BUILD_DIR:-$root/build}"
fuzzdir="${JJ_FUZZ_BUILD_DIR:-$root/build-fuzz}"
JJ_BUILD_DIR="$plain" "$root/scripts/build.sh" -DJJ_BUILD_TESTS=ON >/dev/null
cmake -S "$root" -B "$fuzzdir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJJ_BUILD_TESTS=OFF \
  -DJJ_BUILD_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$fuzzdir" -j"$(nproc)" --target fuzz_targets

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export JJ_SKIN_DIR="$plain/run/skins" # the skin target's datafiles and fonts
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=0
for t in "${targets[@]}"; do
  seeds="$plain/fuzz-corpus/$t"
  work="$fuzzdir/corpus/$t"
  findings="$fuzzdir/findings/$t"
  mkdir -p "$work" "$findings"
  log="$fuzzdir/fuzz-$t.log"
  echo "== $t"
  # The seed corpus is read, new inputs are kept in the work corpus.
  if (cd "$findings" && "$fuzzdir/fuzz/fuzz_$t" -max_total_time="$seconds" -runs="$runs" \
      -timeout=10 -rss_limit_mb=2048 -max_len=1048576 -print_final_stats=1 \
      "$work" "$seeds") >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^Done [0-9]+ runs' "$log" || true
  else
    failed=1
    echo "$t FAILED: see $log and $findings"
    tail -30 "$log"
  fi
done
exit "$failed"

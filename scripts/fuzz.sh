#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each from its seed
# corpus for a bounded time or number of runs. The seed corpus is made from
# the generated content by the ordinary build (build/fuzz-corpus), which is
# brought up to date first.
#
#   fuzz.sh [-t SECONDS] [-n RUNS] [-j JOBS] [TARGET...]
#
# Defaults: 60 seconds per target, one process, every target (player_file
# config skin_file datafile playlist itf_font truetype replay net_packet).
# With -j, JOBS processes fuzz a target side by side and the runs (or the
# time, for each) are theirs together. What a target finds is written to
# build-fuzz/findings/<target>/; new inputs of interest go to
# build-fuzz/corpus/<target>/ (the seed corpus is left as it is). Each job's
# last lines and the target's executions are printed; the script fails when
# any target crashed, leaked, hung or ran out of memory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=60
runs=-1
jobs=1
while getopts "t:n:j:" opt; do
  case "$opt" in
    t) seconds=$OPTARG ;;
    n) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: fuzz.sh [-t SECONDS] [-n RUNS] [-j JOBS] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(player_file config skin_file datafile playlist itf_font truetype replay net_packet
           lobby_message)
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
# The targets that read files write each input to a scratch folder first:
# in memory (tmpfs) that costs little, and a save's fsync nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
# The longest input a target is given. Fonts are bounded low: the skins'
# fonts are hundreds of kilobytes, and a fuzzer copying and hashing those
# runs a few hundred times a second; from the tiny seed font (and the large
# ones cut to this length) it runs thousands of times.
max_len() {
  case "$1" in
    truetype) echo 8192 ;;
    *) echo 1048576 ;;
  esac
}
failed=0
for t in "${targets[@]}"; do
  seeds="$plain/fuzz-corpus/$t"
  regressions=()
  [ -d "$root/fuzz/regressions/$t" ] && regressions=("$root/fuzz/regressions/$t")
  work="$fuzzdir/corpus/$t"
  findings="$fuzzdir/findings/$t"
  mkdir -p "$work" "$findings"
  echo "== $t"
  # $jobs processes share the work corpus (each reads what the others
  # found); the seed corpus is only read. The runs are split between them.
  pids=()
  for j in $(seq 1 "$jobs"); do
    each=$runs
    [ "$runs" -gt 0 ] && each=$(( (runs + jobs - j) / jobs ))
    log="$fuzzdir/fuzz-$t-$j.log"
    (cd "$findings" && exec "$fuzzdir/fuzz/fuzz_$t" -max_total_time="$seconds" -runs="$each" \
        -seed="$j" -reload=10 -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$t")" \
        -print_final_stats=1 "$work" "$seeds" "${regressions[@]}") >"$log" 2>&1 &
    pids+=($!)
  done
  j=0
  total=0
  for pid in "${pids[@]}"; do
    j=$((j + 1))
    log="$fuzzdir/fuzz-$t-$j.log"
    if wait "$pid"; then
      grep -E '^stat::peak_rss_mb|^Done [0-9]+ runs' "$log" | sed "s/^/  job $j: /" || true
      n=$(awk '/^stat::number_of_executed_units/ {print $2}' "$log")
      total=$((total + ${n:-0}))
    else
      failed=1
      echo "$t FAILED (job $j): see $log and $findings"
      tail -30 "$log"
    fi
  done
  echo "  $t: $total executions"
done
exit "$failed"

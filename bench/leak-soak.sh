#!/usr/bin/env bash
# A long soak of computer-against-computer matches under LeakSanitizer:
# builds bench_soak with LeakSanitizer alone (nearly the normal speed, so a
# thousand matches finish in a sitting) into build-leak/, and plays the
# matches in JOBS processes side by side, each its own share of the match
# numbers. Each process checks at its exit that nothing it made was left
# behind; the script fails when any of them reports a leak or fails.
#
#   bench/leak-soak.sh [MATCHES] [JOBS] [champion|mixed]   (1000, 2, mixed)
#
# The content (jelly.dat, ball.dat) comes from the ordinary build's run
# directory, which is made first when it is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
matches="${1:-1000}"
jobs="${2:-2}"
pairing="${3:-mixed}"
plain="${JJ_BUILD_DIR:-$root/build}"
leak="${JJ_LEAK_BUILD_DIR:-$root/build-leak}"
if [ ! -f "$plain/run/jelly.dat" ]; then
  JJ_BUILD_DIR="$plain" "$root/scripts/build.sh" >/dev/null
fi
cmake -S "$root" -B "$leak" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJJ_BUILD_TESTS=OFF \
  -DJJ_SANITIZE_LEAK=ON >/dev/null
cmake --build "$leak" -j"$(nproc)" --target bench_soak >/dev/null

# A report fails the process.
export LSAN_OPTIONS="${LSAN_OPTIONS:-exitcode=23:suppressions=$root/scripts/lsan-suppressions.txt}"
started=$(date +%s)
pids=()
first=0
for j in $(seq 1 "$jobs"); do
  share=$(( (matches + jobs - j) / jobs ))
  "$leak/bench/bench_soak" "$plain/run" "$share" "$pairing" "$first" \
    >"$leak/soak-$j.log" 2>&1 &
  pids+=($!)
  first=$((first + share))
done
failed=0
j=0
for pid in "${pids[@]}"; do
  j=$((j + 1))
  if wait "$pid"; then
    sed "s/^/job $j: /" "$leak/soak-$j.log"
  else
    failed=1
    echo "job $j FAILED (a leak or an error):"
    tail -40 "$leak/soak-$j.log"
  fi
done
echo "$matches matches ($pairing) in $jobs processes: $(( $(date +%s) - started )) s;" \
  "$([ "$failed" -eq 0 ] && echo "no leak reported" || echo "FAILED")"
exit "$failed"

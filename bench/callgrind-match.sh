#!/usr/bin/env bash
# Instructions per tick of bench_match under callgrind: the logic-only loop
# and the drawn loop are dumped separately (CALLGRIND_DUMP_STATS_AT).
# Usage: bench/callgrind-match.sh path/to/bench_match [run-dir|-] [ticks]
set -eu
bench=$1
rundir=${2:--}
ticks=${3:-2000}
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
"$here/tests/support/xvfb-run.sh" valgrind --tool=callgrind --callgrind-out-file="$out/cg.%p" \
 "$bench" "$rundir" "$ticks" >"$out/log" 2>&1 || { cat "$out/log"; exit 1; }
grep -v "^==" "$out/log" || true
for f in "$out"/cg.*.*; do
  part=$(grep -m1 '^desc: Trigger' "$f" | sed 's/.*Client Request: //')
  ir=$(grep -m1 '^summary:' "$f" | awk '{print $2}')
  case "$part" in
    logic) n=$((ticks * 20)) ;;
    drawn) n=$ticks ;;
    *) continue ;;
  esac
  echo "callgrind $part: $ir instructions for $n ticks = $((ir / n)) instructions per tick"
done
rm -rf "$out"

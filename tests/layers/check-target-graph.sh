#!/usr/bin/env bash
# Configures the project afresh with `cmake --graphviz` and checks that the
# link graph between the project's own libraries (panelux_*, jj_*) has no
# circle. Prints the libraries lowest first when it has none.
#
#   check-target-graph.sh SOURCE_DIR
set -euo pipefail
src="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$src" -B "$work/build" -DJJ_BUILD_TESTS=OFF --graphviz="$work/graph/targets.dot" \
  > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
# The edges carry their target names in a trailing comment: "// a -> b".
grep -hoE '// [A-Za-z0-9_:.-]+ -> [A-Za-z0-9_:.-]+$' "$work/graph/targets.dot" |
  awk '{ print $2, $4 }' |
  grep -E '^(panelux|jj)_[A-Za-z0-9_]* (panelux|jj)_[A-Za-z0-9_]*$' | sort -u > "$work/edges"
if [[ ! -s "$work/edges" ]]; then
  echo "no links between the project's libraries were found" >&2
  exit 1
fi
if ! order=$(tsort "$work/edges" 2> "$work/tsort.err"); then
  echo "the libraries link in a circle:" >&2
  cat "$work/tsort.err" >&2
  exit 1
fi
echo "libraries, lowest first: $(echo "$order" | tac | tr '\n' ' ')"

#!/usr/bin/env bash
# Checks that every folder of the program includes only its own headers and
# those of the layers below it. Prints each include that points up or across
# to a layer it may not use as "file:line: ..." and exits with 1; exits with 0
# when there is none.
#
#   scripts/check-layers.sh [ROOT]     (ROOT defaults to the repository)
#
# The layers, lowest first. A folder may use every folder listed in its line;
# an include of a project header from anywhere else is a fault. The game
# server sits beside app, on the court and the network pieces only. Folders that
# are not layers (tools, examples, bench, fuzz, tests) are read by the rule
# on the last lines: the examples use the toolkit only, like a program
# outside this repository would.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

rules=(
  "gui/core:gui/core"
  "gui/controls:gui/core gui/controls"
  "gui/windows:gui/core gui/controls gui/windows"
  "music:gui/core gui/controls gui/windows music"
  "match/court:match/court"
  "match/ai:match/court match/ai"
  "match/net:match/court match/ai match/net"
  "match/session:match/court match/ai match/net match/session"
  "match/screen:gui/core gui/controls gui/windows music match/court match/ai match/net match/session match/screen"
  "frontend:gui/core gui/controls gui/windows music match/court match/ai match/net match/session match/screen frontend"
  "app:gui/core gui/controls gui/windows music match/court match/ai match/net match/session match/screen frontend app"
  "server:match/court match/net server"
  "examples:gui/core gui/controls gui/windows music examples"
)
# Every folder whose headers the rules know; an include naming none of them
# (a system or library header, a test's own kit) is not checked.
layers=(gui/core gui/controls gui/windows music match/court match/ai match/net match/session match/screen frontend app server examples)

# The layer a path lies in: the longest folder of `layers` it starts with.
layer_of() {
  local path="$1" best="" l
  for l in "${layers[@]}"; do
    if [[ "$path" == "$l/"* && ${#l} -gt ${#best} ]]; then
      best="$l"
    fi
  done
  printf '%s' "$best"
}

allowed_for() {
  local layer="$1" r
  for r in "${rules[@]}"; do
    if [[ "${r%%:*}" == "$layer" ]]; then
      printf '%s' "${r#*:}"
      return
    fi
  done
}

faults=0
cd "$root"
# Every include of a quoted header, as "file:line:text", build trees left out.
includes=$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
             --exclude-dir=.git --exclude-dir='build*' . | sort || true)
while IFS= read -r hit; do
  [[ -z "$hit" ]] && continue
  rel="${hit#./}"
  file="${rel%%:*}"
  rest="${rel#*:}"
  lineno="${rest%%:*}"
  from=$(layer_of "$file")
  [[ -z "$from" ]] && continue
  [[ "$rest" =~ \"([^\"]+)\" ]] || continue
  target="${BASH_REMATCH[1]}"
  to=$(layer_of "$target")
  [[ -z "$to" ]] && continue
  allowed=" $(allowed_for "$from") "
  if [[ "$allowed" != *" $to "* ]]; then
    echo "$file:$lineno: includes \"$target\": $from may not use $to"
    faults=$((faults + 1))
  fi
done <<< "$includes"

if [[ $faults -gt 0 ]]; then
  echo "$faults include(s) point to a layer above or beside their own" >&2
  exit 1
fi
echo "layers: every include points down"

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

faults=0
cd "$root"
# Every include of a quoted header, as "file:line:text", build trees left out,
# read by one awk program (a shell loop over thousands of includes took
# minutes on a busy machine). The layer a path lies in is the longest folder
# of `layers` it starts with.
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
  --exclude-dir=.git --exclude-dir='build*' . | sort |
  awk -v layers="${layers[*]}" -v rules="$(IFS=';'; echo "${rules[*]}")" '
    function layer_of(path,    i, best) {
      best = ""
      for (i = 1; i <= n; i++) {
        if (index(path, L[i] "/") == 1 && length(L[i]) > length(best)) {
          best = L[i]
        }
      }
      return best
    }
    BEGIN {
      n = split(layers, L, " ")
      m = split(rules, R, ";")
      for (i = 1; i <= m; i++) {
        colon = index(R[i], ":")
        allowed[substr(R[i], 1, colon - 1)] = " " substr(R[i], colon + 1) " "
      }
      faults = 0
    }
    {
      hit = $0
      sub(/^\.\//, "", hit)
      file = hit
      sub(/:.*/, "", file)
      rest = substr(hit, length(file) + 2)
      lineno = rest
      sub(/:.*/, "", lineno)
      from = layer_of(file)
      if (from == "") next
      if (!match(rest, /"[^"]+"/)) next
      target = substr(rest, RSTART + 1, RLENGTH - 2)
      to = layer_of(target)
      if (to == "") next
      if (index(allowed[from], " " to " ") == 0) {
        print file ":" lineno ": includes \"" target "\": " from " may not use " to
        faults++
      }
    }
    END {
      if (faults > 0) {
        print faults " include(s) point to a layer above or beside their own" > "/dev/stderr"
        exit 1
      }
      print "layers: every include points down"
    }'

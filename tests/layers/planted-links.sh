#!/usr/bin/env bash
# The layer check on a small planted tree: each case is one file with one
# include, and whether the check must name it (file and line) as a fault.
#
#   planted-links.sh CHECK_SCRIPT
set -euo pipefail
check="$1"
failures=0

# file | include | fault expected
cases=(
  "gui/core/Widget.h|gui/windows/Window.h|yes"      # the lowest layer using a higher one
  "gui/controls/Button.cpp|gui/windows/Menu.h|yes"  # controls using windows
  "match/court/Court.h|gui/core/Draw.h|yes"         # the court touching the toolkit
  "match/ai/Seat.h|match/screen/Sprite.h|yes"       # the opponent using the screen
  "music/ModulePlayer.cpp|match/court/Court.h|yes"  # across to a sibling
  "frontend/Panel.cpp|app/Application.h|yes"        # the back-link app <-> frontend
  "examples/Demo.cpp|frontend/MainMenu.h|yes"       # an example using the program
  "server/Lobby.h|match/ai/Seat.h|yes"              # the server using the seats
  "server/Lobby.cpp|frontend/GameConfig.h|yes"      # the server using the front end
  "app/NetworkGame.cpp|server/Lobby.h|yes"          # the game using the server
  "server/Lobby.h|match/net/LobbyProtocol.h|no"     # the server on the network pieces
  "gui/windows/Window.h|gui/core/Dialog.h|no"       # down
  "match/screen/MatchDialog.h|gui/core/Dialog.h|no" # the program using the toolkit
  "app/main.cpp|frontend/FrontEnd.h|no"             # the top using what lies below
  "gui/core/Draw.cpp|allegro.h|no"                  # not a project header
)

for c in "${cases[@]}"; do
  IFS='|' read -r file include fault <<< "$c"
  tree=$(mktemp -d)
  mkdir -p "$tree/$(dirname "$file")"
  printf '// planted\n#pragma once\n#include "%s"\n' "$include" > "$tree/$file"
  if out=$("$check" "$tree" 2>&1); then status=0; else status=$?; fi
  if [[ "$fault" == yes ]]; then
    if [[ $status -ne 1 || "$out" != *"$file:3: includes \"$include\""* ]]; then
      echo "FAIL: $file including $include was not named (status $status): $out"
      failures=$((failures + 1))
    fi
  elif [[ $status -ne 0 ]]; then
    echo "FAIL: $file including $include was refused: $out"
    failures=$((failures + 1))
  fi
  rm -rf "$tree"
done
[[ $failures -eq 0 ]] && echo "planted links: ${#cases[@]} cases as expected"
exit $((failures > 0))

#!/bin/sh
# Makes the seed corpus of every fuzz target from the generated content:
#
#   make-corpus.sh RUN_DIR OUT_DIR SEED_TOOL NET_TOOL LOBBY_TOOL
#
# RUN_DIR is the game's run directory (skins, fonts, music play lists), the
# tools write the seeds that are not content files (player files,
# configurations, replays, raw fonts; network datagrams; the lobby's
# messages). OUT_DIR gets one folder per target; it is made anew beside and
# moved into place.
set -eu
run=$1
out=$2
seeds=$3
net=$4
lobby=$5
tmp="$out.tmp"
rm -rf "$tmp"
mkdir -p "$tmp"
"$seeds" "$tmp"
mkdir -p "$tmp/net_packet" "$tmp/skin_file" "$tmp/datafile" "$tmp/playlist" "$tmp/truetype"
"$net" "$tmp/net_packet" >/dev/null
mkdir -p "$tmp/lobby_message"
"$lobby" "$tmp/lobby_message" >/dev/null
for f in "$run"/skins/*.ini; do cp "$f" "$tmp/skin_file/"; done
# The datafile target reads the bytes after the packfile magic.
for f in "$run"/skins/*.dat "$run"/*.dat; do
  [ -f "$f" ] || continue
  tail -c +5 "$f" >"$tmp/datafile/$(basename "$f")"
done
found=0
for f in "$run"/*.ini "$run"/music/*.ini "$run"/*.m3u "$run"/music/*.m3u; do
  [ -f "$f" ] || continue
  grep -qi '^\[playlist\]' "$f" && { cp "$f" "$tmp/playlist/"; found=1; }
done
if [ "$found" -eq 0 ]; then
  printf '[playlist]\nNumberOfEntries = 2\nFile1 = menu.it\nFile2 = match.s3m\n' >"$tmp/playlist/two.ini"
fi
# The skins' TrueType fonts (links to the system's), without duplicates.
for f in "$run"/skins/*.ttf; do
  [ -e "$f" ] || continue
  cp -L "$f" "$tmp/truetype/$(basename "$f")"
done
for f in "$run"/*.itf "$run"/skins/*.itf; do
  [ -f "$f" ] && cp "$f" "$tmp/itf_font/"
done
rm -rf "$out"
mv "$tmp" "$out"

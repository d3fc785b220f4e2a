#!/bin/sh
# Packs files into an Allegro datafile with Allegro's own `dat` tool.
#
#   pack-datafile.sh DAT OUT.dat TYPE NAME FILE [TYPE NAME FILE ...]
#
# TYPE is a dat object type (BMP, SAMP, DATA); bitmaps are stored in 32-bit
# colour. `dat` names an object after its file (frame00.bmp -> FRAME00_BMP),
# so each object is renamed to NAME after it is added. The grabber's DATE and
# ORIG properties (a timestamp and the source path) are stripped, so the same
# files always give the same bytes. The datafile is built beside OUT and moved
# into place only when complete.
set -eu
dat=$1
out=$2
shift 2
tmp="$out.tmp.dat"
rm -f "$tmp"
mkdir -p "$(dirname "$out")"
while [ $# -ge 3 ]; do
  type=$1 name=$2 file=$3
  shift 3
  base=$(basename "$file" | tr 'a-z.' 'A-Z_')
  "$dat" -a -c0 -bpp 32 -t "$type" "$tmp" "$file" >/dev/null
  if [ "$base" != "$name" ]; then
    "$dat" "$tmp" "$base" "NAME=$name" >/dev/null
  fi
done
if [ $# -ne 0 ]; then
  echo "pack-datafile.sh: entries come in threes (TYPE NAME FILE)" >&2
  exit 2
fi
"$dat" -s1 "$tmp" >/dev/null
mv "$tmp" "$out"

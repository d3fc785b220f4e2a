#!/usr/bin/env bash
# Builds the Debian packages (jelly-jumper_<version>_<arch>.deb, the game, and
# jelly-jumper-server_<version>_<arch>.deb, the game server, in the build
# tree) and checks them with lintian. Not part of the tests.
#
#   scripts/package.sh            build, package, lintian
#   JJ_BUILD_DIR=DIR scripts/package.sh   the same in another build tree
#
# Exit status: 0 when the package was made and lintian found no errors
# (warnings and notes are printed, not fatal).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${JJ_BUILD_DIR:-$root/build}"
# shellcheck source=scripts/deps.sh
source "$root/scripts/deps.sh"
jj_install_deps
"$root/scripts/build.sh"
cd "$build"
rm -f jelly-jumper_*.deb jelly-jumper-server_*.deb
cpack -G DEB
for deb in jelly-jumper_*.deb jelly-jumper-server_*.deb; do
  echo "== $build/$deb"
  dpkg-deb --info "$deb"
  echo "== lintian"
  # --fail-on error: warnings are shown but do not fail the check.
  lintian --fail-on error --info --display-info "$deb"
  echo "== lintian found no errors in $deb"
done

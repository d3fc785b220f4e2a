#!/usr/bin/env bash
# Builds the game's Debian package (jelly-jumper_<version>_<arch>.deb in the
# build tree) and checks it with lintian. Not part of the tests.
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
rm -f jelly-jumper_*.deb
cpack -G DEB
deb=$(ls jelly-jumper_*.deb)
echo "== $build/$deb"
dpkg-deb --info "$deb"
echo "== lintian"
# --fail-on error: warnings are shown but do not fail the check.
lintian --fail-on error --info --display-info "$deb"
echo "== lintian found no errors"

#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is missing.
# Sourced or run by scripts/run-game.sh and scripts/run-tests.sh.
# valgrind brings the callgrind client header bench/MatchBench.cpp includes;
# gdb prints where every thread of a frozen game waits (the restless soak);
# Ninja and ccache make the builds of scripts/build.sh quicker;
# clang and its runtime libraries build the sanitizer stage and the fuzz
# targets (-fsanitize=fuzzer,address,undefined); iproute2 and nftables make
# the network namespaces and home routers of the online tests.
set -euo pipefail

JJ_PACKAGES=(
  build-essential cmake g++ pkg-config ninja-build ccache
  liballegro4-dev libaldmb1-dev libdumb1-dev libfreetype-dev
  googletest libgtest-dev
  libenet-dev
  xvfb xauth xdotool imagemagick x11-utils
  fonts-dejavu-core
  libpng-dev desktop-file-utils appstream lintian dpkg-dev file
  valgrind gdb
  clang libclang-rt-14-dev
  iproute2 nftables
)

jj_missing_packages() {
  local p missing=()
  for p in "${JJ_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

jj_install_deps() {
  local missing
  missing=$(jj_missing_packages)
  [ -z "$missing" ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing missing packages: $missing"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  jj_install_deps
fi

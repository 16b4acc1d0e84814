#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need. Run as root.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libx11-dev libharfbuzz-dev fonts-dejavu-core fonttools python3-fonttools
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libcpp-httplib-dev libstb-dev
  xvfb xauth sox imagemagick xdotool x11-utils openbox
)
bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"

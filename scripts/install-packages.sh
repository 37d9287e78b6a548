#!/usr/bin/env bash
# Installs every Debian 12 package the client, its tests, benchmarks and fuzz
# targets need. Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-scxml-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libace-dev
  protobuf-compiler libprotobuf-dev
  libhunspell-dev hunspell-en-us
  libboost-dev libboost-date-time-dev libboost-regex-dev
  libssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  zstd
  poppler-utils
)

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

export DEBIAN_FRONTEND=noninteractive
sudo_if_needed apt-get update
sudo_if_needed apt-get install -y --no-install-recommends "${packages[@]}"

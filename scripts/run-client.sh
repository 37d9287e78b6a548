#!/usr/bin/env bash
# Installs the packages, builds the client and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-packages.sh

build=${TESSARIN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"

exec "$build/product/client/tessarin-client" "$@"

#!/usr/bin/env bash
# Installs the dependencies, builds the program and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/normal -j "$(nproc)" --target brisca
exec build/normal/src/gui/brisca "$@"

#!/usr/bin/env bash
# Installs the dependencies, builds both programs (the window and brisca-cli), says where they
# are, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/normal -j "$(nproc)" --target brisca brisca-cli
echo "The window:  $PWD/build/normal/src/gui/brisca"
echo "The command: $PWD/build/normal/src/cli/brisca-cli (brisca-cli --help)"
exec build/normal/src/gui/brisca "$@"

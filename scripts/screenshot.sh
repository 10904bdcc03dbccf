#!/usr/bin/env bash
# Starts the real main window under Xvfb, runs a web search against the local emulator of the
# search engine, and saves what the window draws as a PNG.
#   scripts/screenshot.sh [OUT.png] [--about] [--size WIDTHxHEIGHT]   (default: docs/screenshot.png)
# QT_SCALE_FACTOR=2 scripts/screenshot.sh docs/screenshot-scale2.png  draws it at scale 2.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot.png}"
shift || true
build="build/screenshot"
if [ ! -x "$build/tests/gui/brisca_screenshot" ]; then
  bash scripts/deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISCA_BUILD_BENCH=OFF
fi
cmake --build "$build" --target brisca_screenshot
mkdir -p "$(dirname "$out")"
# The window draws itself into the file; Xvfb gives it a real X display with the CJK fonts.
# The screen is large enough for the window at scale 2, so it opens at its start size.
xvfb-run -a -s "-screen 0 2560x1600x24" "$build/tests/gui/brisca_screenshot" "$out" "$@"
echo "saved $out"

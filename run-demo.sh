#!/usr/bin/env bash
# Builds the demo and shows it in a window with sound. Extra arguments go to the program
# (for example --scale 3, --fullscreen or --sound covox). Without a display it records the demo
# headless instead, to demo.mp4 in the current directory.
set -euo pipefail
video="$PWD/demo.mp4"
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j "$(nproc)" --target demo
exec scripts/show-demo.sh build/release/demo/demo "$video" "$@"

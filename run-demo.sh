#!/usr/bin/env bash
# Builds the demo and shows it in a window with sound. Extra arguments go to the program
# (for example --scale 3, --fullscreen or --sound covox).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j "$(nproc)" --target zoomer
exec build/release/zoomer/zoomer "$@"

#!/usr/bin/env bash
# The README's inspector pictures: each program of the demo at a telling moment, with the panel.
#   scripts/inspector-pictures.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
"$build/demo/demo" --headless --keys 3:1,50:space,62:x,90:y --inspect \
    --shot 20:docs/inspector-greetings.png --shot 58:docs/inspector-zoomer.png \
    --shot 90.2:docs/inspector-finale-loading.png --shot 105:docs/inspector-finale.png \
    --max-seconds 106 > /dev/null 2>&1 || [ $? -eq 3 ]
echo "wrote docs/inspector-*.png"

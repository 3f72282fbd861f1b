#!/usr/bin/env bash
# Builds the web page and measures it in Debian's headless Chromium: the download's size, CPU
# per second of a paced run and the speed of an unpaced one (see
# host/web/tests/browser_bench.js).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/web-browser.sh
prepare_browser_driver
scripts/web-build.sh
echo "download: $(cat build/web/site/* | wc -c) bytes"
node host/web/tests/browser_bench.js build/web/site

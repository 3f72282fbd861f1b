#!/usr/bin/env bash
# The browser test: builds the web page and checks it in a headless browser, Debian's Chromium
# (the default) or Firefox ESR, against the native programs built in the native build
# directory $1 (see host/web/tests/browser_test.js).
#   scripts/web-test.sh NATIVE_BUILD_DIR [chromium|firefox]
set -euo pipefail
cd "$(dirname "$0")/.."
native_build=$(realpath "$1")
browser=${2:-chromium}
. scripts/web-browser.sh
prepare_browser_driver
scripts/web-build.sh "$native_build"
node host/web/tests/browser_test.js "$browser" build/web/site "$native_build" "build/web-test/shots-$browser"

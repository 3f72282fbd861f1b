#!/usr/bin/env bash
# The browser test: builds the web page and checks it in Debian's headless Chromium against
# the native programs built in the native build directory $1 (see
# host/web/tests/browser_test.js).
set -euo pipefail
cd "$(dirname "$0")/.."
native_build=$(realpath "$1")
. scripts/web-browser.sh
prepare_browser_driver
scripts/web-build.sh "$native_build"
node host/web/tests/browser_test.js build/web/site "$native_build" build/web-test/shots

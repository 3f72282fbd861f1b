#!/usr/bin/env bash
# The browser test: builds the web page, gets the test's Chromium driver (playwright-core) from
# npm, and checks the page in Debian's headless Chromium against the native programs built in
# the native build directory $1.
set -euo pipefail
cd "$(dirname "$0")/.."
native_build=$(realpath "$1")
. scripts/ensure-packages.sh
# Node's own packages bring npm; Debian's npm is needed only without them.
command -v npm > /dev/null || ensure_packages npm
ensure_packages chromium
scripts/web-build.sh "$native_build"

driver=build/web-test
mkdir -p "$driver"
cp platform/host/web/tests/package.json "$driver/"
[ -d "$driver/node_modules/playwright-core" ] ||
    (cd "$driver" && npm install --no-audit --no-fund --silent > /dev/null)
NODE_PATH="$PWD/$driver/node_modules" node platform/host/web/tests/browser_test.js \
    build/web/site "$native_build" "$driver/shots"

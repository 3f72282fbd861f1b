# Sourced by the web test and benchmark: Debian's Chromium and, from npm, the playwright-core
# that drives it, installed under build/web-test; NODE_PATH then finds it.
prepare_browser_driver() {
    . scripts/ensure-packages.sh
    # Node's own packages bring npm; Debian's npm is needed only without them.
    command -v npm > /dev/null || ensure_packages npm
    ensure_packages chromium
    local driver=build/web-test
    mkdir -p "$driver"
    cp host/web/tests/package.json "$driver/"
    [ -d "$driver/node_modules/playwright-core" ] ||
        (cd "$driver" && npm install --no-audit --no-fund --silent > /dev/null)
    export NODE_PATH="$PWD/$driver/node_modules"
}

# Sourced by the web test and benchmark: Debian's Chromium and Firefox ESR and, from npm, the
# playwright-core and puppeteer-core that drive them, installed under build/web-test; NODE_PATH
# then finds them.
prepare_browser_driver() {
    . scripts/ensure-packages.sh
    # Node's own packages bring npm; Debian's npm is needed only without them.
    command -v npm > /dev/null || ensure_packages npm
    ensure_packages $RETRACE_BROWSER_PACKAGES
    local driver=build/web-test
    mkdir -p "$driver"
    # A new package.json (a driver added or moved on) installs again.
    if ! cmp -s host/web/tests/package.json "$driver/package.json"; then
        cp host/web/tests/package.json "$driver/"
        (cd "$driver" && npm install --no-audit --no-fund --silent > /dev/null)
    fi
    export NODE_PATH="$PWD/$driver/node_modules"
}

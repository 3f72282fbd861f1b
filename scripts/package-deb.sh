#!/usr/bin/env bash
# Builds the Debian package build/package/retrace_VERSION_ARCH.deb from a release build in
# build/release and checks it with lintian. The web page goes in when build/web/site holds a
# built one; --web builds it first (scripts/web-build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages $RETRACE_PACKAGING_PACKAGES
[ "${1:-}" = "--web" ] && scripts/web-build.sh build/release

site=""
[ -f build/web/site/index.html ] && site=$PWD/build/web/site
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DRETRACE_WEB_SITE="$site" > /dev/null
cmake --build build/release -j "$(nproc)"
(cd build/release && cpack -G DEB -B "$PWD/../package" > /dev/null)
deb=$(ls -t build/package/retrace_*.deb | head -n 1)
lintian --fail-on error "$deb"
echo "$deb${site:+ (with the web page)}"

#!/usr/bin/env bash
# Builds the demo for the web browser into build/web/site and serves it on
# http://127.0.0.1:8000/ (Ctrl-C stops the server). --build-only only builds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/web-build.sh
[ "${1:-}" = "--build-only" ] && exit 0
echo "Serving the demo on http://127.0.0.1:8000/ (Ctrl-C stops)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/site

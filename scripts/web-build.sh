#!/usr/bin/env bash
# Builds the web page into build/web/site: installs emscripten from Debian when missing, takes
# libsamplerate's source from Debian's source archive, builds the data tools natively (in the
# native build directory given as $1, default build/release) and the programs with emcc.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages emscripten
native_build=$(realpath -m "${1:-build/release}")
deps=build/web-deps

# libsamplerate as Debian ships it, from its source package.
samplerate_source=$deps/libsamplerate
if [ ! -f "$samplerate_source/src/samplerate.c" ]; then
    mkdir -p "$deps"
    if ! (cd "$deps" && apt-get source --download-only -q libsamplerate0 > /dev/null 2>&1); then
        if [ "$(id -u)" -ne 0 ]; then
            echo "Cannot fetch libsamplerate's source: add a deb-src line for bookworm to APT's sources"
            exit 1
        fi
        # Debian's images list binary packages only; add the matching source archive.
        cat > /etc/apt/sources.list.d/retrace-source.sources <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        apt-get update -q > /dev/null
        (cd "$deps" && apt-get source --download-only -q libsamplerate0 > /dev/null)
    fi
    rm -rf "$samplerate_source" && mkdir -p "$samplerate_source"
    tar -xzf "$deps"/libsamplerate_*.orig.tar.gz -C "$samplerate_source" --strip-components=1
fi

[ -f "$native_build/CMakeCache.txt" ] ||
    cmake -S . -B "$native_build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$native_build" -j "$(nproc)" --target embed_file pcxcheck finale_pack lzhuf icongen

# Debian's emcc finds its JavaScript optimiser's modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release \
    -DRETRACE_NATIVE_TOOLS="$native_build/retrace-tools.cmake" \
    -DRETRACE_SAMPLERATE_SOURCE="$PWD/$samplerate_source" > /dev/null
cmake --build build/web -j "$(nproc)" --target web_site

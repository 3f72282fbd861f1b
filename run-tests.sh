#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: an optimised build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer that fails on any report.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages $RETRACE_TEST_PACKAGES

jobs=$(nproc)
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

for variant in release sanitize; do
    flags=(-DCMAKE_BUILD_TYPE=Release)
    [ "$variant" = sanitize ] && flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRETRACE_SANITIZE=ON)
    echo "== $variant build"
    cmake -S . -B "build/$variant" "${flags[@]}" > /dev/null
    cmake --build "build/$variant" -j "$jobs"
    echo "== $variant tests"
    ctest --test-dir "build/$variant" -j "$jobs" --output-on-failure
done

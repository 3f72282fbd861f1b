#!/usr/bin/env bash
# One virtual hour of the greetings effect, headless, under AddressSanitizer and
# UndefinedBehaviorSanitizer: key 1 at the title, Space at 3600 s. Passes when the program
# ends cleanly (terminated, mode 0x13, timer and vectors restored) with no sanitizer report.
# Not part of the test suite: it takes minutes.
#   scripts/greetings-soak.sh [TITLE_KEY]    (1 or 2, default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
key=${1:-1}
case "$key" in 1 | 2) ;; *) echo "greetings-soak: the title key is 1 or 2, not '$key'" >&2; exit 2 ;; esac

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRETRACE_SANITIZE=ON > /dev/null
cmake --build build/sanitize -j 2 --target greetings

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s)
build/sanitize/greetings/greetings --headless --keys "0.5:$key,3600:space" --max-seconds 3700 \
    --report "$out/report.json"
elapsed=$(($(date +%s) - start))

for field in '"exit": "terminated"' '"video_mode": 19' '"timer_divisor": 0' \
    '"vectors_restored": true'; do
    if ! grep -qF "$field" "$out/report.json"; then
        echo "greetings-soak: the report lacks $field:" >&2
        cat "$out/report.json" >&2
        exit 1
    fi
done
cat "$out/report.json"
echo "greetings-soak: a clean virtual hour in ${elapsed} s"

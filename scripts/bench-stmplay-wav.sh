#!/usr/bin/env bash
# Whole-process time of stmplay rendering three minutes of a module to WAV, as a user runs
# it: nine runs one after the other, the median and the fastest wall time, and the digest of
# the WAV, which a faster player must leave unchanged. Builds the optimised stmplay first.
#   scripts/bench-stmplay-wav.sh [MODULE]    (default: the greetings song, assets/greetings.stm)
set -euo pipefail
cd "$(dirname "$0")/.."
module=${1:-assets/greetings.stm}
[ -f "$module" ] || { echo "bench-stmplay-wav: no module '$module'" >&2; exit 2; }
runs=9

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j 2 --target stmplay > /dev/null
stmplay=build/release/player/stmplay/stmplay

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$stmplay" --wav "$out/warm-up.wav" --seconds 180 "$module"
for ((run = 0; run < runs; ++run)); do
    start=$(date +%s%N)
    "$stmplay" --wav "$out/song.wav" --seconds 180 "$module"
    echo $((($(date +%s%N) - start) / 1000))
done | sort -n > "$out/times"

median=$(sed -n "$(((runs + 1) / 2))p" "$out/times")
fastest=$(head -n 1 "$out/times")
printf 'stmplay --wav, 180 s of %s: median %d.%03d ms, fastest %d.%03d ms (%d runs)\n' \
    "$module" $((median / 1000)) $((median % 1000)) $((fastest / 1000)) $((fastest % 1000)) "$runs"
sha256sum "$out/song.wav" | cut -d ' ' -f 1

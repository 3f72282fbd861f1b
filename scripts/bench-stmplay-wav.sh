#!/usr/bin/env bash
# Whole-process time of stmplay rendering three minutes of a module to WAV, as a user runs
# it: nine runs one after the other, the median and the fastest of their wall and CPU times
# (user and system), and the digest of the WAV, which a faster player must leave unchanged.
# Builds the optimised stmplay first; STMPLAY=path times another build instead (to compare two
# builds, alternate runs of both, as the shared machine's load drifts).
#   scripts/bench-stmplay-wav.sh [MODULE]    (default: the greetings song, assets/greetings.stm)
set -euo pipefail
cd "$(dirname "$0")/.."
module=${1:-assets/greetings.stm}
[ -f "$module" ] || { echo "bench-stmplay-wav: no module '$module'" >&2; exit 2; }
runs=9

stmplay=${STMPLAY:-}
if [ -z "$stmplay" ]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release > /dev/null
    cmake --build build/release -j 2 --target stmplay > /dev/null
    stmplay=build/release/player/stmplay/stmplay
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$stmplay" --wav "$out/warm-up.wav" --seconds 180 "$module"
TIMEFORMAT='%3R %3U %3S'
for ((run = 0; run < runs; ++run)); do
    { time "$stmplay" --wav "$out/song.wav" --seconds 180 "$module"; } 2>&1 |
        awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }'
done > "$out/times"

# Median and fastest of one column of milliseconds.
figures() {
    cut -d ' ' -f "$1" "$out/times" | sort -n |
        awk -v runs="$runs" '{ t[NR] = $1 } END { printf "median %d ms, fastest %d ms", t[int((runs + 1) / 2)], t[1] }'
}
printf 'stmplay --wav, 180 s of %s (%d runs): wall %s; CPU %s\n' \
    "$module" "$runs" "$(figures 1)" "$(figures 2)"
sha256sum "$out/song.wav" | cut -d ' ' -f 1

#!/usr/bin/env bash
# Runs each program headless on every named machine, with and without music where the program
# asks, and prints a Markdown table of the late frames and the busy share of each whole run
# from the reports (--report): the README's table of whether the demo keeps up.
#   scripts/machines-table.sh [BUILD_DIR]    (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
machines=(386sx16 386dx33 486dx33 486dx2-66 pentium90)
# program, what the row says about its music, keys
runs=(
    "greetings|always|3:1,45:space"
    "zoomer|none|20:x"
    "finale|with (y)|0.5:y"
    "finale|without (n)|0.5:n"
)
for program in greetings zoomer finale; do
    if [ ! -x "$build/$program/$program" ]; then
        echo "machines-table: no $program in $build (build it first)" >&2
        exit 2
    fi
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The number after `"FIELD": ` in a report (one field a line).
field() {
    sed -n "s/^ *\"$2\": \([0-9.e-]*\),\{0,1\}$/\1/p" "$1" | head -n 1
}

header="| program | music | keys |"
rule="|---|---|---|"
for machine in "${machines[@]}"; do
    header+=" $machine |"
    rule+="---|"
done
echo "$header"
echo "$rule"
for run in "${runs[@]}"; do
    IFS='|' read -r program music keys <<< "$run"
    row="| \`$program\` | $music | \`$keys\` |"
    for machine in "${machines[@]}"; do
        report=$out/$program-$machine.json
        status=0
        "$build/$program/$program" --headless --machine "$machine" --keys "$keys" \
            --report "$report" || status=$?
        if [ "$status" -ne 0 ]; then
            row+=" exit $status |"
            continue
        fi
        late=$(field "$report" late_frames)
        missed=$(field "$report" missed_retraces)
        busy=$(field "$report" busy)
        cell="$late late"
        [ "$missed" = 0 ] || cell+=" ($missed missed)"
        row+=" $cell, $(awk -v b="$busy" 'BEGIN { printf "%.0f", b * 100 }') % busy |"
    done
    echo "$row"
done

#!/usr/bin/env bash
# Measures, in a real window on a private Xvfb server, how long a seek back from the end of the
# whole demo takes to show its frame: the window is sent to the end of the show (Ctrl+Up until
# the run ends, where it holds its last frame), then Ctrl+Left seeks 5 s back, which replays the
# demo on a fresh machine up to there; the time runs from the key to the window's title showing
# the new moment (the title changes after the frame is presented), looked at every 20 ms or so.
# Prints each of ROUNDS seeks (default 5) in milliseconds of wall time and of the program's CPU
# time, their median, and for comparison the CPU time of the same replay headless.
#   scripts/window-seek-time.sh [DEMO [ROUNDS]]
# DEMO defaults to build/release/demo/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
demo=${1:-build/release/demo/demo}
rounds=${2:-5}
if [ ! -x "$demo" ]; then
    echo "window-seek-time: no program at $demo (build it first)" >&2
    exit 2
fi
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "window-seek-time: $tool is not installed" >&2 && exit 1; }
done

. scripts/xvfb.sh
out=$(mktemp -d)
demo_pid=
finish() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2> /dev/null
    stop_xvfb
    rm -rf "$out"
}
trap finish EXIT
start_xvfb "$out"
export SDL_AUDIODRIVER=dummy

"$demo" --scale 2 --keys 3:1,50:space,62:x,90:y 2> "$out/errors" &
demo_pid=$!
window=
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^greetings:' 2> /dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "window-seek-time: no window appeared: $(cat "$out/errors")" >&2 && exit 1; }
xdotool windowfocus --sync "$window"

title() { xdotool getwindowname "$window"; }
cpu_ms() { awk -v tck="$(getconf CLK_TCK)" '{ print int(1000 * ($14 + $15) / tck) }' "/proc/$demo_pid/stat"; }
now_ms() { date +%s%3N; }
# Whether the title's time ("[121.7 / 121.8 s]") lies past the first 10 s, within a frame or so
# of the run's length.
at_the_end() {
    title | sed -n 's/.*\[\([0-9.]*\) \/ \([0-9.]*\) s\].*/\1 \2/p' |
        awk '{ ok = $1 > 10 && $2 - $1 <= 0.15 } END { exit !ok }'
}
# Seeks to the end of the run (30 s forward until it ends) and waits up to 30 s for it to hold
# its last frame there.
to_the_end() {
    for _ in 1 2 3 4 5; do xdotool key ctrl+Up; done
    local deadline=$(($(now_ms) + 30000))
    until at_the_end; do
        [ "$(now_ms)" -lt $deadline ] ||
            { echo "window-seek-time: not at the end: '$(title)'" >&2 && exit 1; }
        sleep 0.05
    done
    sleep 0.5
}

times=()
xdotool key ctrl+space
for round in $(seq "$rounds"); do
    to_the_end
    # The frame sought: 5 s before the one on display, as the title will show it.
    target=
    while [ -z "$target" ]; do
        target=$(title | sed -n 's/.*\[\([0-9.]*\) \/.*/\1/p' | awk '{ printf "%.1f", $1 - 5 }')
    done
    cpu_before=$(cpu_ms)
    start=$(now_ms)
    xdotool key ctrl+Left
    until [[ $(title) == *"[$target /"* ]]; do
        [ $(($(now_ms) - start)) -lt 30000 ] ||
            { echo "window-seek-time: never showed $target s: '$(title)'" >&2 && exit 1; }
        # Each look starts xdotool: a pause leaves the replay the CPU.
        sleep 0.02
    done
    times+=($(($(now_ms) - start)))
    echo "seek $round: ${times[-1]} ms (to $target s), $(($(cpu_ms) - cpu_before)) ms of CPU"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print "median: " t[int((NR + 1) / 2)] " ms" }'
TIMEFORMAT='%U %S'
cpu=$({ time "$demo" --headless --keys 3:1,50:space,62:x,90:y --max-seconds "$target" 2> /dev/null; } 2>&1) || true
echo "$cpu" | awk '{ printf "the same replay headless: %d ms of CPU\n", 1000 * ($1 + $2) }'

#!/usr/bin/env bash
# Measures what a window run costs: starts a private Xvfb server, runs PROGRAM in a window on it
# (SDL's dummy audio driver) and prints the CPU time of the program and of the X server as a
# share of one core over the run's virtual time, which the window paces to the wall clock.
# With --perf, the program runs under `perf record` and its CPU time is split into our own code
# and SDL's and the X libraries' (with the kernel work they ask for): each sample goes to the
# first library on its call stack that is neither the C library nor the kernel.
#   scripts/window-cpu.sh [--perf] PROGRAM [ARGS...]
# PROGRAM is a name built in build/release (zoomer, greetings, finale, demo) or a path; ARGS
# go to it, for example: scripts/window-cpu.sh zoomer --scale 3 --keys 8:x
set -euo pipefail
cd "$(dirname "$0")/.."

with_perf=no
if [ "${1:-}" = --perf ]; then
    with_perf=yes
    shift
fi
if [ $# -lt 1 ]; then
    echo "usage: scripts/window-cpu.sh [--perf] PROGRAM [ARGS...]" >&2
    exit 2
fi
program=$1
shift
[ -f "$program" ] || program=build/release/$program/$program
if [ ! -f "$program" ] || [ ! -x "$program" ]; then
    echo "window-cpu: no program at $program (build it first)" >&2
    exit 2
fi
for tool in Xvfb $([ $with_perf = yes ] && echo perf); do
    if ! command -v "$tool" > /dev/null; then
        echo "window-cpu: $tool is not installed" >&2
        exit 1
    fi
done

. scripts/xvfb.sh
out=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$out"' EXIT
start_xvfb "$out"
export SDL_AUDIODRIVER=dummy

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

xvfb_before=$(cpu_ticks "$xvfb_pid")
TIMEFORMAT='%R %U %S'
status=0
if [ $with_perf = yes ]; then
    { time perf record -q -e cpu-clock -F 499 --call-graph dwarf,16384 -o "$out/perf.data" -- \
        "$program" "$@" --report "$out/report.json" 2> "$out/errors"; } 2> "$out/time" || status=$?
else
    { time "$program" "$@" --report "$out/report.json" 2> "$out/errors"; } 2> "$out/time" ||
        status=$?
fi
xvfb_after=$(cpu_ticks "$xvfb_pid")

# The run's own fields come first (a demo's report then lists its programs).
virtual_seconds=$(sed -n 's/.*"virtual_seconds": \([0-9.]*\).*/\1/p' "$out/report.json" | head -n 1)
exit_kind=$(sed -n 's/.*"exit": "\([a-z]*\)".*/\1/p' "$out/report.json" | head -n 1)
if [ -z "$virtual_seconds" ]; then
    echo "window-cpu: the run wrote no report:" >&2
    cat "$out/errors" >&2
    exit 1
fi
read -r wall user system < "$out/time"
awk -v wall="$wall" -v user="$user" -v sys="$system" -v virtual="$virtual_seconds" \
    -v xvfb=$((xvfb_after - xvfb_before)) -v tck="$ticks_per_second" -v kind="$exit_kind" -v status=$status '
    BEGIN {
        program = user + sys
        server = xvfb / tck
        printf "run: %.2f virtual s in %.2f wall s, exit %s, status %d\n", virtual, wall, kind, status
        printf "program: %.2f CPU s = %.1f %% of one core\n", program, 100 * program / virtual
        printf "Xvfb:    %.2f CPU s = %.1f %% of one core\n", server, 100 * server / virtual
        printf "both:    %.1f %% of one core\n", 100 * (program + server) / virtual
    }'
[ $with_perf = yes ] || exit 0

# The split counts the program's own samples (perf's work is in the figures above, not here),
# each sample's CPU time going to the first library on its call stack that is neither the C
# library nor the kernel; code that Mesa compiles at run time shows as perf-PID.map.
perf script -i "$out/perf.data" -F period,ip,sym,dso --no-inline 2> /dev/null |
    awk -v program="$(basename "$program")" -v virtual="$virtual_seconds" '
    function settle() {
        if (period == "") return
        total += period
        spent[owner == "" ? "kernel and C library" : owner] += period
        period = ""
    }
    /^[ \t]*[0-9]+[ \t]*$/ { settle(); period = $1; owner = ""; next }
    /^$/ { settle(); next }
    {
        if (owner != "") next
        dso = $NF
        gsub(/[()]/, "", dso)
        sub(/.*\//, "", dso)
        if (dso ~ /^libc\.so|kernel/) next
        owner = dso
    }
    END {
        settle()
        printf "split of the program'"'"'s %.2f CPU s (%% of one core):\n", total / 1e9
        for (name in spent) {
            share = 100 * spent[name] / 1e9 / virtual
            printf "%7.2f %%  %s\n", share, name | "sort -rn"
            if (name == program || name ~ /^libstdc\+\+|^libm\.|^libsamplerate/) ours += share
        }
        close("sort -rn")
        printf "ours (%s, libstdc++, libm, libsamplerate): %.2f %% of one core\n", program, ours
    }'

#!/usr/bin/env bash
# Shows the demo in a window with sound; where no window can open (no DISPLAY and no
# WAYLAND_DISPLAY, or SDL cannot open one), says so in one line and records the demo headless
# instead, with the answers of a whole show typed, into a video file, and says where it is.
#   scripts/show-demo.sh DEMO VIDEO [demo options...]
# DEMO is the built demo program, VIDEO the file for the recording; the options go to the demo
# either way (a window run's status is the demo's own).
set -uo pipefail
demo=$1
video=$2
shift 2
# 1 at the greetings title, Space after a minute of its effect, a key once the zoom has
# settled, y at the finale's question.
answers=3:1,63:space,72:x,78:y

# record_instead REASON [demo options...]
record_instead() {
    echo "run-demo.sh: $1; recording the demo headless to $video instead" >&2
    shift
    "$demo" --headless --keys "$answers" --video "$video" "$@"
    local status=$?
    # A run cut short by --max-seconds still leaves a complete video of what it showed.
    if [ "$status" -eq 0 ] || [ "$status" -eq 3 ]; then
        echo "run-demo.sh: the demo is recorded in $video" >&2
    fi
    exit "$status"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    record_instead "no display (DISPLAY and WAYLAND_DISPLAY are unset)" "$@"
fi

# The window run's standard error goes to the terminal and is kept, to tell a window that could
# not open from any other failure; tee ignores Ctrl-C, which the demo takes as closing its window.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
{ "$demo" "$@" 2>&1 1>&3 3>&- | (trap '' INT && exec tee "$errors" >&2); } 3>&1
status=${PIPESTATUS[0]}
if [ "$status" -eq 1 ] && grep -q "cannot open a window" "$errors"; then
    record_instead "no window could open" "$@"
fi
exit "$status"

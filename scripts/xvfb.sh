# shellcheck shell=bash
# Sourced by scripts and tests that need an X server of their own:
#   start_xvfb DIR   starts Xvfb on a free display (1280x1024, 24-bit colour), exports DISPLAY
#                    and sets xvfb_pid; DIR keeps the display number and the server's messages
#   stop_xvfb        ends that server
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$1/display" 2> "$1/xvfb.log" &
    xvfb_pid=$!
    # Xvfb writes the display's number once it accepts clients.
    for _ in $(seq 100); do
        [ -s "$1/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$1/display" ]; then
        echo "Xvfb did not start: $(tr '\n' ' ' < "$1/xvfb.log")" >&2
        return 1
    fi
    DISPLAY=":$(cat "$1/display")"
    export DISPLAY
}

stop_xvfb() {
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2> /dev/null || true
        wait "$xvfb_pid" 2> /dev/null || true
    fi
    xvfb_pid=
}

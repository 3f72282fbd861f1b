#!/usr/bin/env bash
# The programs in real windows on a private Xvfb server: keys typed through the X server,
# screenshots of the window compared with the headless shot of the same moment, and a window
# closed mid-run as a window manager closes it. Screenshots are taken on the wall clock, so
# each check waits for a frame that stays on screen (the zoomed picture, the title menu and the
# question waiting for a key, its cursor blinking) and compares every pixel's centre, where the
# sharp-pixel stretch leaves the colour exact. Exits 77 (skipped) when Xvfb is not installed.
#   window_under_xvfb.sh ZOOMER GREETINGS FINALE CLOSE_REQUEST OUT_DIR
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: window_under_xvfb.sh ZOOMER GREETINGS FINALE CLOSE_REQUEST OUT_DIR" >&2
    exit 2
fi
zoomer=$1 greetings=$2 finale=$3 close_request=$4 out=$5
if ! command -v Xvfb > /dev/null; then
    echo "Xvfb is not installed: skipped"
    exit 77
fi
for tool in xdotool xwininfo import convert compare identify; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed" >&2 && exit 1; }
done
# shellcheck source=scripts/xvfb.sh
. "$(dirname "$0")/../../scripts/xvfb.sh"

rm -rf "$out"
mkdir -p "$out"
running_pid=
window_manager_pid=
finish() {
    [ -n "$running_pid" ] && kill "$running_pid" 2> /dev/null
    [ -n "$window_manager_pid" ] && kill "$window_manager_pid" 2> /dev/null
    stop_xvfb
}
trap finish EXIT
start_xvfb "$out"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# In a sanitized build, the system's display libraries (D-Bus, Mesa, X) keep memory until the
# process ends, with call stacks that leak suppressions cannot match: the leak check is off
# here; the window tests on SDL's dummy driver keep it on for our own code.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fail() {
    echo "$*" >&2
    exit 1
}

# Starts PROGRAM in a window of 960x720 (or of --scale given after it), in OUT_DIR (where it
# saves frames), and sets window_id once the window is on screen. Its title names the program
# first. A program that ends before its window appears fails the test with its errors.
start_in_window() {
    local name=$1
    shift
    if ! try_start_in_window "$name" "$@"; then
        # On a loaded machine a window has been seen not to appear within a minute, for a reason
        # not yet found: the X server's windows then are kept for a look, and the program is
        # started once more.
        xwininfo -root -tree > "$out/$name-no-window.txt" 2>&1 || true
        kill "$running_pid" 2> /dev/null || true
        wait "$running_pid" 2> /dev/null || true
        echo "$name: no window appeared within 60 s; starting it once more"
        try_start_in_window "$name" "$@" || fail "$name: no window appeared within 60 s, twice"
    fi
}

try_start_in_window() {
    local name=$1
    shift
    (cd "$out" && exec "$1" --scale 3 "${@:2}" --report "$out/$name.json" 2> "$out/$name.errors") &
    running_pid=$!
    local deadline=$((SECONDS + 60))
    window_id=
    while [ -z "$window_id" ]; do
        kill -0 "$running_pid" 2> /dev/null ||
            fail "$name: ended before its window appeared: $(cat "$out/$name.errors")"
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
        window_id=$(xdotool search --onlyvisible --name "^$name:" 2> /dev/null | head -n 1) || true
    done
}

# Waits up to 60 s for the window to show REFERENCE (a headless shot) in its largest 4:3
# rectangle (or in the window's part WxH+X+Y that `area` names), and fails with the last
# screenshot kept in OUT_DIR if it never does. With ROWS, only the picture's top ROWS rows
# count (a paused window draws its timeline over the bottom).
expect_picture() {
    local label=$1 reference=$2 rows=${3:-}
    local size geometry width height picture_height picture_width differ=unknown
    local deadline=$((SECONDS + 60))
    size=$(identify -format %wx%h "$reference")
    while [ $SECONDS -lt $deadline ]; do
        # The screen's pixels where the window lies: under a window manager, a capture of
        # the window itself may come clipped by the frame around it.
        import -window root -crop "$(window_area)" +repage "$out/$label-window.png" 2> /dev/null ||
            true
        if [ -s "$out/$label-window.png" ]; then
            geometry=$(identify -format '%w %h' "$out/$label-window.png")
            read -r width height <<< "$geometry"
            picture_height=$((height < width * 3 / 4 ? height : width * 3 / 4))
            picture_width=$((width < picture_height * 4 / 3 ? width : picture_height * 4 / 3))
            local crop="${picture_width}x${picture_height}+$(((width - picture_width) / 2))"
            crop+="+$(((height - picture_height) / 2))"
            # -sample takes the pixel at the centre of each block.
            convert "$out/$label-window.png" -crop "${area:-$crop}" +repage -sample "$size!" \
                "$out/$label-sampled.png"
            if [ -n "$rows" ]; then
                convert "$out/$label-sampled.png" -crop "x$rows+0+0" +repage "$out/$label-sampled.png"
                convert "$reference" -crop "x$rows+0+0" +repage "$out/$label-reference.png"
                reference=$out/$label-reference.png
            fi
            differ=$(compare -metric AE "$out/$label-sampled.png" "$reference" null: 2>&1) || true
            [ "$differ" = 0 ] && return 0
        fi
        sleep 0.3
    done
    fail "$label: the window never showed the expected picture ($differ pixels differ in" \
        "$out/$label-window.png from $reference)"
}

# Waits up to 15 s for the 720 rows of the window to show 300 or more rows darker than both
# their neighbours: the gaps between the scan lines of the CRT look.
expect_scan_line_gaps() {
    local label=$1 gaps=0
    for _ in $(seq 50); do
        import -window root -crop "$(window_area)" +repage "$out/$label-window.png" 2> /dev/null ||
            true
        if [ -s "$out/$label-window.png" ]; then
            gaps=$(convert "$out/$label-window.png" -colorspace gray -scale 1x720! -depth 16 txt:- |
                tail -n +2 | awk -F'[(),]' '{ v[NR] = $3 } END {
                    for (i = 2; i < NR; i++) if (v[i] < v[i - 1] && v[i] < v[i + 1]) n++; print n + 0 }')
            [ "$gaps" -ge 300 ] && return 0
        fi
        sleep 0.3
    done
    fail "$label: $gaps dark gaps between scan lines, not 300 or more ($out/$label-window.png)"
}

# The window's place on the screen: WIDTHxHEIGHT+X+Y.
window_area() {
    xwininfo -id "$window_id" | awk '/Absolute upper-left X/ {x = $NF}
        /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
        END {print w "x" h "+" x "+" y}'
}

# Waits up to 10 s for the window to be WIDTHxHEIGHT (and at the top-left corner when it
# covers the whole screen).
expect_geometry() {
    local label=$1 expected=$2 geometry=
    local deadline=$((SECONDS + 10))
    while [ $SECONDS -lt $deadline ]; do
        geometry=$(window_area)
        # Only a window that covers the screen is held to its place.
        [[ $geometry == 1280x1024* ]] || geometry=${geometry%%+*}
        [ "$geometry" = "$expected" ] && return 0
        sleep 0.2
    done
    fail "$label: the window is $geometry, not $expected"
}

type_keys() {
    xdotool windowfocus --sync "$window_id"
    xdotool key "$@"
}

# Waits up to 60 s for the running program to end, typing KEY (if given) every 2 s: a program
# that lags the wall clock on a busy machine may not yet listen for it when it first comes.
# Expects status 0 and EXIT in its report.
expect_end() {
    local name=$1 exit_kind=$2 key=${3:-} status=0
    local deadline=$((SECONDS + 60)) next_key=$SECONDS
    while [ $SECONDS -lt $deadline ] && kill -0 "$running_pid" 2> /dev/null; do
        if [ -n "$key" ] && [ $SECONDS -ge $next_key ]; then
            type_keys "$key" 2> /dev/null || true
            next_key=$((SECONDS + 2))
        fi
        sleep 0.1
    done
    kill -0 "$running_pid" 2> /dev/null && fail "$name: still running after 60 s"
    wait "$running_pid" || status=$?
    running_pid=
    [ "$status" = 0 ] || fail "$name: exit status $status: $(cat "$out/$name.errors")"
    grep -q "\"exit\": \"$exit_kind\"" "$out/$name.json" ||
        fail "$name: the report does not say exit $exit_kind: $(cat "$out/$name.json")"
}

# Types Ctrl+S into the zoomer window and waits for the frame it saves: sets saved (the file's
# name in OUT_DIR) and seconds (the frame's time, from the name).
save_frame() {
    local label=$1 name
    rm -f "$out"/zoomer-[0-9]*.png
    xdotool key ctrl+s
    saved=
    for _ in $(seq 50); do
        for name in "$out"/zoomer-[0-9]*.png; do
            if [ -e "$name" ]; then saved=${name##*/}; fi
        done
        [ -n "$saved" ] && break
        sleep 0.1
    done
    [ -n "$saved" ] || fail "$label: Ctrl+S saved no frame"
    seconds=${saved#zoomer-}
    seconds=${seconds%.png}
}

headless_shot() {
    local name=$1 keys=$2 shot=$3
    shift 3
    "$@" --headless --keys "$keys" --shot "$shot:$out/$name-headless.png" > /dev/null ||
        fail "$name: the headless run for the reference failed"
}

# zoomer: the picture after its zoom, drawn anew when the window is resized while it stands
# still; a key ends the program.
headless_shot zoomer 8:x 6 "$zoomer"
start_in_window zoomer "$zoomer"
expect_picture zoomer "$out/zoomer-headless.png"
xdotool windowsize --sync "$window_id" 800 800
expect_picture zoomer-resized "$out/zoomer-headless.png"
type_keys x
expect_end zoomer terminated x

# Moving about by the window's keys: paused, back to the start, 40 frames forward into the zoom,
# and the frame saved there. The window shows, and the saved frame holds, what --shot writes
# at the saved frame's time; the program gets none of these keys and plays on when resumed.
start_in_window zoomer "$zoomer"
expect_picture zoomer-before-seeking "$out/zoomer-headless.png"
type_keys ctrl+space ctrl+Home
for _ in $(seq 40); do xdotool key ctrl+period && sleep 0.05; done
sleep 0.5
save_frame zoomer
headless_shot zoomer-seek 8:x "$seconds" "$zoomer"
expect_picture zoomer-seek "$out/zoomer-seek-headless.png" 170
differ=$(compare -metric AE "$out/$saved" "$out/zoomer-seek-headless.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "zoomer: the saved frame $saved differs from --shot $seconds"
type_keys ctrl+space
sleep 0.5
kill -0 "$running_pid" 2> /dev/null || fail "zoomer: ended on a key of the window's own"
type_keys x
expect_end zoomer terminated x

# The inspector's panel: --inspect opens the window grown to hold it beside the picture, which
# keeps its size (at --scale 2 the panel's 1040x960 picture shows one pixel a pixel). Paused,
# the panel is the one --inspect --shot paints for the saved frame's time (the picture's corner
# aside, where the paused window draws its timeline). Ctrl+I gives the room back.
start_in_window zoomer "$zoomer" --scale 2 --inspect
expect_geometry inspect 1040x960
area=640x480+0+0 expect_picture inspect-settled "$out/zoomer-headless.png"
# The pause takes hold at the next retrace, after that frame is shown: Ctrl+S then saves it.
type_keys ctrl+space
sleep 1
save_frame inspect
"$zoomer" --headless --keys 8:x --inspect --shot "$seconds:$out/inspect-headless.png" > /dev/null ||
    fail "inspect: the headless run for the reference failed"
without_picture() {
    convert "$1" -fill black -draw 'rectangle 0,0 639,479' "$2"
}
without_picture "$out/inspect-headless.png" "$out/inspect-reference.png"
differ=unknown
for _ in $(seq 50); do
    import -window root -crop "$(window_area)" +repage "$out/inspect-window.png" 2> /dev/null || true
    if [ -s "$out/inspect-window.png" ]; then
        without_picture "$out/inspect-window.png" "$out/inspect-panel.png"
        differ=$(compare -metric AE "$out/inspect-panel.png" "$out/inspect-reference.png" null: 2>&1) ||
            true
        [ "$differ" = 0 ] && break
    fi
    sleep 0.3
done
[ "$differ" = 0 ] || fail "inspect: the panel differs from --inspect --shot $seconds in $differ" \
    "pixels ($out/inspect-panel.png)"
type_keys ctrl+i
expect_geometry inspect-closed 640x480

# The CRT look: Ctrl+L draws the picture through the glass, each of zoomer's 400 scan lines a
# bright band with a dark gap (a row darker than both its neighbours) between it and the next,
# where the sharp picture's rows repeat its 200 lines; a second Ctrl+L, sharp again.
type_keys ctrl+space
xdotool windowsize --sync "$window_id" 960 720
expect_geometry crt-sized 960x720
expect_picture crt-before "$out/zoomer-headless.png"
type_keys ctrl+l
expect_scan_line_gaps crt
type_keys ctrl+l
expect_picture crt-off "$out/zoomer-headless.png"
type_keys x
expect_end zoomer terminated x

# The look drawn by a fragment shader, where SDL's renderer is OpenGL's (here Mesa's software
# rasteriser, asked for by name): the same dark gaps, and not a word of falling back to the CPU.
SDL_RENDER_DRIVER=opengl start_in_window zoomer "$zoomer" --look crt
expect_scan_line_gaps crt-shader
! grep -q "drawn on the CPU" "$out/zoomer.errors" || fail "crt-shader: $(cat "$out/zoomer.errors")"
type_keys x
expect_end zoomer terminated x

# A shader that OpenGL refuses (Mesa told to know no GLSL past 1.10, older than the shader's)
# leaves the look to the CPU: one line says so, and the gaps are there all the same.
MESA_GL_VERSION_OVERRIDE=2.0 MESA_GLSL_VERSION_OVERRIDE=110 SDL_RENDER_DRIVER=opengl \
    start_in_window zoomer "$zoomer" --look crt
expect_scan_line_gaps crt-shader-refused
grep -q "the CRT look is drawn on the CPU" "$out/zoomer.errors" ||
    fail "crt-shader-refused: no word of the CPU taking over: $(cat "$out/zoomer.errors")"
type_keys x
expect_end zoomer terminated x

# Full screen: --fullscreen covers the screen; Alt+Enter gives the window back as it was and a
# second one covers the screen again, the picture right each time. First on the bare X server,
# then, when one is installed, under a window manager, which SDL asks for full screen instead.
# A scale too large for the screen opens the largest whole multiple that fits.
check_fullscreen() {
    local label=$1
    start_in_window zoomer "$zoomer" --fullscreen
    expect_geometry "$label-fullscreen" 1280x1024+0+0
    expect_picture "$label-fullscreen" "$out/zoomer-headless.png"
    type_keys alt+Return
    expect_geometry "$label-restored" 960x720
    expect_picture "$label-restored" "$out/zoomer-headless.png"
    type_keys alt+Return
    expect_geometry "$label-fullscreen-again" 1280x1024+0+0
    expect_picture "$label-fullscreen-again" "$out/zoomer-headless.png"
    type_keys x
    expect_end zoomer terminated
}
check_fullscreen no-window-manager
start_in_window zoomer "$zoomer" --scale 8
expect_geometry scale-8 1280x960
expect_picture scale-8 "$out/zoomer-headless.png"
type_keys x
expect_end zoomer terminated
if command -v openbox > /dev/null; then
    openbox > "$out/openbox.log" 2>&1 &
    window_manager_pid=$!
    # A window mapped before the window manager has taken the screen is never managed: wait
    # until it answers for its desktops, which it does once it has.
    deadline=$((SECONDS + 30))
    until xdotool get_num_desktops > /dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || fail "openbox did not take the screen within 30 s"
        sleep 0.1
    done
    check_fullscreen openbox
    kill "$window_manager_pid"
    wait "$window_manager_pid" 2> /dev/null || true
    window_manager_pid=
fi

# Closing the window mid-run.
start_in_window zoomer "$zoomer"
expect_picture zoomer-before-closing "$out/zoomer-headless.png"
"$close_request" "$window_id"
expect_end zoomer closed

# greetings: the title menu waiting for a key; 1 starts the effect, Space ends it.
headless_shot greetings 3:3 2 "$greetings"
start_in_window greetings "$greetings"
expect_picture greetings-title "$out/greetings-headless.png"
type_keys 1
expect_end greetings terminated space

# finale: the question on the text screen with the cursor behind it, shown (frames 128-143) and
# hidden (144-159) in turn; y plays the music, Escape ends the closing picture.
headless_shot finale 3:n 1.9 "$finale"
headless_shot finale-cursor-hidden 3:n 2.15 "$finale"
start_in_window finale "$finale"
expect_picture finale-question "$out/finale-headless.png"
expect_picture finale-question-cursor-hidden "$out/finale-cursor-hidden-headless.png"
type_keys y
expect_end finale terminated Escape

# Ctrl+C typed into the window is the PC's: DOS ends finale at the question.
start_in_window finale "$finale"
expect_picture finale-before-ctrl-c "$out/finale-headless.png"
type_keys ctrl+c
expect_end finale ctrl_c
echo "zoomer, greetings and finale showed their pictures in the window and ended cleanly;" \
    "a seek by the keys showed the frame --shot writes; the panel and the CRT look showed"

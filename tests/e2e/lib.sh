# Shared helpers for the end-to-end scenarios: a private virtual display, the real game binary
# started from a build-like folder, X input through xdotool and screenshots through ImageMagick.
# Every scenario sources this file; whatever it starts is killed on exit, pass or fail.
set -euo pipefail

KELVARN_BIN=$(readlink -f "$1")
SOURCE_DIR=$(readlink -f "$2")
SCRIPTS="$SOURCE_DIR/scripts"
WORK=$(mktemp -d /tmp/kelvarn-e2e-XXXXXX)
XVFB_PID=""
GAME_PID=""
GAME_OUT="$WORK/stdout.txt"
# Sanitizer builds draw far fewer frames a second: input waits and time limits stretch.
SLOW=${KELVARN_E2E_SLOW:-}
# The game's sound goes to OpenAL Soft's null output, which takes it like a sound card would on
# any machine, with or without one; test_sound.sh records it instead.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# The player's own settings would change what a scenario sees: each run gets an empty home.
export XDG_CONFIG_HOME="$WORK/config"
FRAME_WAIT=$([[ -n "$SLOW" ]] && echo 0.4 || echo 0.12)
scaled() { if [[ -n "$SLOW" ]]; then echo $(($1 * 4)); else echo "$1"; fi; }

cleanup() {
    local status=$?
    [[ -n "$GAME_PID" ]] && kill -9 "$GAME_PID" 2>/dev/null || true
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    # A failed scenario keeps its screenshots and output for a look afterwards.
    if [[ "${KEEP_E2E:-}" != "" || ( "$status" != 0 && "$status" != 77 ) ]]; then
        echo "kept $WORK"
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited with $?"' ERR

fail() {
    echo "FAIL: $*"
    [[ -f "$GAME_OUT" ]] && { echo "--- game stdout ---"; cat "$GAME_OUT"; }
    exit 1
}

# start_display [WIDTHxHEIGHT]: a private Xvfb; exports DISPLAY.
start_display() {
    local size=${1:-1280x1024}
    local fd_file="$WORK/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fd_file" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 1 100); do
        [[ -s "$fd_file" ]] && break
        sleep 0.05
    done
    [[ -s "$fd_file" ]] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$fd_file")"
}

# make_tree [with-config]: a game folder $WORK/game with assets/ copied from the repository
# and an empty build/ to start the game from.
make_tree() {
    mkdir -p "$WORK/game/build"
    cp -r "$SOURCE_DIR/assets" "$WORK/game/assets"
    GAME_DIR="$WORK/game/build"
}

# start_game: runs the binary from $GAME_DIR, stdout to $GAME_OUT, stdin closed.
start_game() {
    # A busy virtual X server now and then refuses a connection, which the game rightly reports
    # as a failed window; that is the test machine's doing, so it gets two more tries.
    for attempt in 1 2 3; do
        # Sanitizer builds keep the software renderer loaded in the game alone (CMakeLists.txt).
        (cd "$GAME_DIR" && LD_PRELOAD="${KELVARN_GAME_PRELOAD:-}" exec "$KELVARN_BIN" \
            >"$GAME_OUT" 2>"$WORK/stderr.txt" </dev/null) &
        GAME_PID=$!
        sleep 0.5
        if ! kill -0 "$GAME_PID" 2>/dev/null && grep -qx "ERROR: Failed to create GLFW window" "$GAME_OUT"; then
            echo "note: the X server refused the window (attempt $attempt)"
            wait "$GAME_PID" || true
            continue
        fi
        return 0
    done
}

# wait_window [SECONDS]: sets WINDOW to the game window's id.
wait_window() {
    local limit=${1:-20}
    WINDOW=""
    for _ in $(seq 1 $((limit * 10))); do
        WINDOW=$(xdotool search --name '^Kelvarn' 2>/dev/null | head -n 1 || true)
        [[ -n "$WINDOW" ]] && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window opened"
        sleep 0.1
    done
    fail "no Kelvarn window within $limit s"
}

window_title() { xdotool getwindowname "$WINDOW" 2>/dev/null || true; }

# wait_title REGEX [SECONDS]
wait_title() {
    local regex=$1 limit=${2:-10}
    for _ in $(seq 1 $((limit * 20))); do
        [[ "$(window_title)" =~ $regex ]] && return 0
        sleep 0.05
    done
    fail "title '$(window_title)' never matched /$regex/ within $limit s"
}

# wait_running: the frame-rate title is up and frames have been drawn since (the first title
# comes at the start of the first frame, before anything is on screen).
wait_running() {
    wait_title '^Kelvarn \[[0-9]+(\.[0-9]+)? FPS\]$' "$(scaled 20)"
    sleep 0.5
    focus
}

# launch: a display, a fresh copy of the content, the game started and drawing, with the focus.
launch() {
    start_display
    make_tree
    start_game
    wait_window
    wait_running
}

# quit: Escape ends the game, with status 0, within SECONDS (5 by default).
quit() {
    press Escape
    wait_exit "${1:-5}"
    [[ "$STATUS" == 0 ]] || fail "exit status $STATUS after Escape"
}

window_size() { xwininfo -id "$WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# screenshot FILE: the game window's pixels as PNG.
screenshot() { import -window "$WINDOW" "$1" 2>/dev/null; }

# wait_exit SECONDS: waits for the game to end; sets STATUS, fails when it does not end.
wait_exit() {
    local limit=$1
    for _ in $(seq 1 $((limit * 20))); do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            set +e
            wait "$GAME_PID"
            STATUS=$?
            set -e
            GAME_PID=""
            return 0
        fi
        sleep 0.05
    done
    fail "the game did not end within $limit s"
}

close_window() { "$SCRIPTS/close-window" "$WINDOW"; }

# Input goes through XTEST, as from a real keyboard and mouse, to the focused game window.
# Focus is given once the game draws: every focus change makes it drop the keys and buttons
# held, and a window that is not yet viewable cannot take the focus at all.
focus() {
    for _ in $(seq 1 50); do
        xdotool windowfocus "$WINDOW" 2>/dev/null || true
        [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$WINDOW" ]] && return 0
        sleep 0.1
    done
    fail "the game window does not take the keyboard focus"
}
# The game polls keys once per frame, so a press is held for a few frames, as a person's is.
press() {
    xdotool keydown "$1"
    sleep "$FRAME_WAIT"
    xdotool keyup "$1" 2>/dev/null || true
}
key_down() { xdotool keydown "$@"; }
key_up() { xdotool keyup "$@"; }
# turn DX DY: moves the mouse by DX, DY pixels; the game turns 0.1 degree per pixel. The game
# keeps the pointer in its window and centres it once a frame, so a long move goes in short
# steps, a frame or more apart.
turn() {
    local dx=$1 dy=$2 step=150
    while ((dx != 0 || dy != 0)); do
        local sx=$((dx > step ? step : (dx < -step ? -step : dx)))
        local sy=$((dy > step ? step : (dy < -step ? -step : dy)))
        xdotool mousemove_relative -- "$sx" "$sy"
        dx=$((dx - sx))
        dy=$((dy - sy))
        sleep "$FRAME_WAIT"
    done
}

# ocr_green FILE X Y W H [CHARACTERS]: reads the game's green text (the HP line, the end
# messages) in a region, optionally telling the reader which characters can occur.
ocr_green() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 allowed=${6:-}
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage \
        -fx "(g-b>0.3 && g>0.5 && g-r>0.1) ? 0 : 1" -resize 150% -bordercolor white -border 40 \
        "$WORK/ocr.png"
    local options=(--psm 7)
    [[ -n "$allowed" ]] && options+=(-c "tessedit_char_whitelist=$allowed")
    tesseract "$WORK/ocr.png" - "${options[@]}" 2>/dev/null | tr -s ' ' | sed 's/[[:space:]]*$//' |
        head -n 1
}

# hp_text FILE WINDOW_HEIGHT: the HP line at the bottom left.
hp_text() { ocr_green "$1" $(hp_box "$2") "HP: 0123456789"; }
# hp_now [WINDOW_HEIGHT]: the HP line on screen right now (600-pixel window by default).
hp_now() {
    screenshot "$WORK/hp.png"
    hp_text "$WORK/hp.png" "${1:-600}"
}

# count_white FILE X Y W H: how many near-white pixels a region holds (the crosshair is white).
count_white() {
    local file=$1 x=$2 y=$3 w=$4 h=$5
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage \
        -fx "(r>0.85 && g>0.85 && b>0.85) ? 1 : 0" -format "%[fx:round(mean*w*h)]" info:
}

# colours FILE: number of distinct colours in the picture.
colours() { identify -format "%k" "$1"; }

# difference A B: fraction of pixels (0..1) that differ clearly between two screenshots, leaving
# out the HP line at the bottom left (the cans may be draining meanwhile).
difference() {
    local h
    h=$(identify -format '%h' "$1")
    convert "$1" -fill black -draw "rectangle 0,$((h - 100)) 340,$h" "$WORK/diff-a.png"
    convert "$2" -fill black -draw "rectangle 0,$((h - 100)) 340,$h" "$WORK/diff-b.png"
    # compare exits 1 when the pictures differ, which is the point here.
    { compare -metric AE -fuzz 10% "$WORK/diff-a.png" "$WORK/diff-b.png" null: 2>&1 || true; } |
        awk -v px="$(identify -format '%[fx:w*h]' "$1")" '{print $1/px}'
}

# Crosshair area and text areas in window coordinates for a W x H window.
crosshair_box() { local w=$1 h=$2; echo "$((w / 2 - 8)) $((h / 2 - 22)) 36 30"; }
hp_box() { local h=$1; echo "0 $((h - 90)) 320 85"; }
# The end messages' baseline is at half height; the line may start anywhere across the window.
end_message_box() { local w=$1 h=$2; echo "0 $((h / 2 - 45)) $w 60"; }

# shows_green_text REGEX BOX...: whether the green text in BOX matches right now.
shows_green_text() {
    local regex=$1; shift
    screenshot "$WORK/now.png"
    [[ "$(ocr_green "$WORK/now.png" "$@")" =~ $regex ]]
}

# wait_green_text REGEX SECONDS BOX...: screenshots until the green text in BOX matches.
wait_green_text() {
    local regex=$1 limit=$2; shift 2
    local deadline=$((SECONDS + limit)) text=""
    while ((SECONDS < deadline)); do
        screenshot "$WORK/wait.png"
        text=$(ocr_green "$WORK/wait.png" "$@")
        [[ "$text" =~ $regex ]] && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for /$regex/"
        sleep 0.5
    done
    fail "text /$regex/ did not appear within $limit s (last read: '$text')"
}

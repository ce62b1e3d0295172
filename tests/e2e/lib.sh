# Shared helpers for the end-to-end scenarios: a private virtual display, the real game binary
# started from a build-like folder, X input through xdotool and screenshots through ImageMagick.
# Every scenario sources this file; whatever it starts is killed on exit, pass or fail.
set -euo pipefail

KELVARN_BIN=$(readlink -f "$1")
SOURCE_DIR=$(readlink -f "$2")
SCRIPTS="$SOURCE_DIR/scripts"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvarn-e2e-XXXXXX")
XVFB_PID=""
GAME_PID=""
GAME_OUT="$WORK/stdout.txt"
# Sanitizer builds draw far fewer frames a second: time limits stretch. Nothing here waits for a
# number of frames by sleeping; every wait is for something on screen, in the title or in a file.
SLOW=${KELVARN_E2E_SLOW:-}
# The game's sound goes to OpenAL Soft's null output, which takes it like a sound card would on
# any machine, with or without one; test_sound.sh records it instead.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# The player's own settings would change what a scenario sees: each run gets an empty home.
export XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data"
# How long a key is held for one press: a moment, as a person's is. The game counts a press
# even when it starts and ends between two frames.
PRESS_TIME=0.1
# The game's arguments: straight into play, past the start card, unless a scenario is about it.
GAME_ARGS=(--play)
scaled() { if [[ -n "$SLOW" ]]; then echo $(($1 * 4)); else echo "$1"; fi; }

# What an X client says when it could not reach the X server, or lost it.
X_REFUSED="can.t open display|cannot open( the)? display|unable to open (X server|display)"
X_REFUSED+="|maximum number of clients|connection (refused|reset)|X connection to .* broken"
X_REFUSED+="|fatal IO error|broken pipe"

# xrun COMMAND...: runs an X client. A busy virtual X server now and then refuses or drops a
# connection (the client says so, or dies of SIGPIPE at once); that one connection is tried
# again, for up to five seconds, instead of failing the scenario.
xrun() {
    local err="$WORK/xclient.$BASHPID" status attempt=1 deadline=$((SECONDS + 5)) name=$1
    [[ "$name" == command ]] && name=$2
    while true; do
        status=0
        "$@" 2>"$err" || status=$?
        if ((status == 0 || SECONDS >= deadline)); then
            break
        fi
        if ((status != 141)) && ! grep -Eqi "$X_REFUSED" "$err"; then
            break
        fi
        echo "note: ${name##*/} could not reach the X server (attempt $attempt)" >&2
        attempt=$((attempt + 1))
        sleep 0.2
    done
    cat "$err" >&2
    rm -f "$err"
    return "$status"
}
# Every X client the scenarios run goes through it.
xdotool() { xrun command xdotool "$@"; }
import() { xrun command import "$@"; }
xwininfo() { xrun command xwininfo "$@"; }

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
# The game's own words, both streams, for a failure's report.
game_output() {
    [[ -f "$GAME_OUT" ]] && { echo "--- game stdout ---"; cat "$GAME_OUT"; }
    [[ -s "$WORK/stderr.txt" ]] && { echo "--- game stderr ---"; cat "$WORK/stderr.txt"; }
    return 0
}
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited with $? (screenshots in $WORK)"; game_output' ERR

fail() {
    echo "FAIL: $* (screenshots in $WORK)"
    game_output
    exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND every fifth of a second until it succeeds; returns
# 1 when it has not by then. Fails the scenario at once when the game has ended meanwhile.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [[ -z "$GAME_PID" ]] || game_running || fail "the game ended while waiting for: $*"
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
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
    # The scenarios aim by the pointer the game puts back in the middle after each motion; raw
    # motion reads the device past the pointer, so the pointer stays where XTEST moved it.
    printf '\n[camera]\nraw_mouse = false\n' >>"$WORK/game/assets/config.ini"
    GAME_DIR="$WORK/game/build"
}

game_running() { [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; }
game_window() { xdotool search --name '^Kelvarn' 2>/dev/null | head -n 1 || true; }

# start_game: runs the binary from $GAME_DIR, stdout to $GAME_OUT, stdin closed, and returns
# once its window is there or it has ended.
start_game() {
    local deadline
    # Sanitizer builds keep the software renderer loaded in the game alone (CMakeLists.txt).
    (cd "$GAME_DIR" && LD_PRELOAD="${KELVARN_GAME_PRELOAD:-}" exec "$KELVARN_BIN" \
        "${GAME_ARGS[@]}" >"$GAME_OUT" 2>"$WORK/stderr.txt" </dev/null) &
    GAME_PID=$!
    deadline=$((SECONDS + $(scaled 30)))
    while game_running && [[ -z "$(game_window)" ]] && ((SECONDS < deadline)); do
        sleep 0.05
    done
}

# wait_window [SECONDS]: sets WINDOW to the game window's id.
wait_window() {
    local limit=${1:-20}
    WINDOW=""
    for _ in $(seq 1 $((limit * 10))); do
        WINDOW=$(game_window)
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

# wait_running: the frame-rate title is up and the game's picture is on screen (the first title
# comes at the start of the first frame, before anything is drawn), then the focus is given.
wait_running() {
    wait_title '^Kelvarn \[[0-9]+(\.[0-9]+)? FPS\]$' "$(scaled 20)"
    wait_until "$(scaled 20)" picture_shown || fail "no picture in the window"
    focus
}

# picture_shown: the window holds a drawn picture, not the empty window of a few colours.
picture_shown() {
    screenshot "$WORK/first.png" && (($(colours "$WORK/first.png") > 100))
}

# wait_frames N [SECONDS]: until the game has drawn at least N more frames, counted from the
# frame-rate title. The title is set once a second with the frames a second since the last
# one, which is at least the number of frames drawn between the two; the first new title also
# counts frames from before the wait, so its count is left out. Takes one to two seconds more
# than the frames themselves.
wait_frames() {
    local want=$1 limit=${2:-$(scaled 20)}
    local deadline=$((SECONDS + limit)) seen title titles=0 drawn=0
    seen=$(window_title)
    while ((SECONDS < deadline)); do
        title=$(window_title)
        if [[ "$title" != "$seen" ]]; then
            seen=$title
            titles=$((titles + 1))
            if ((titles > 1)); then
                drawn=$(awk -v d="$drawn" -v t="$title" \
                    'BEGIN { sub(/^Kelvarn \[/, "", t); print d + t + 0 }')
                awk -v d="$drawn" -v n="$want" 'BEGIN { exit !(d >= n) }' && return 0
            fi
        fi
        [[ -z "$GAME_PID" ]] || game_running || fail "the game ended while waiting for frames"
        sleep 0.05
    done
    fail "fewer than $want frames drawn within $limit s ($drawn counted, title '$seen')"
}

# launch: a display, a fresh copy of the content, the game started and drawing, with the focus.
launch() {
    start_display
    make_tree
    start_game
    wait_window
    wait_running
}

# quit [SECONDS]: Escape ends the game, with status 0, before the deadline (10 s by default).
quit() {
    press Escape
    wait_exit "${1:-$(scaled 10)}"
    [[ "$STATUS" == 0 ]] || fail "exit status $STATUS after Escape"
}

window_size() { xwininfo -id "$WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# screenshot FILE: the game window's pixels, as the file name says (PNG, or plain PPM for speed).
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

close_window() { xrun "$SCRIPTS/close-window" "$WINDOW"; }

# Input goes through XTEST, as from a real keyboard and mouse, to the focused game window.
# Focus is given once the game draws: every focus change makes it drop the keys and buttons
# held, and a window that is not yet viewable cannot take the focus at all.
focus() {
    wait_until 5 take_focus || fail "the game window does not take the keyboard focus"
}
take_focus() {
    xdotool windowfocus "$WINDOW" 2>/dev/null || true
    [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$WINDOW" ]]
}
# press KEY: held for a moment, as a person presses it. Down, the moment and up go through one
# X client: a second one, started on a busy machine, could come late enough for the keyboard to
# begin repeating the key.
press() { xdotool keydown "$1" sleep "$PRESS_TIME" keyup "$1"; }
# tap KEY: down and up again 15 ms later, within one X client: shorter than any frame.
tap() { xdotool keydown "$1" sleep 0.015 keyup "$1"; }
key_down() { xdotool keydown "$@"; }
key_up() { xdotool keyup "$@"; }

# pointer: where the pointer is, "X Y" in screen pixels.
pointer() { xdotool getmouselocation | sed -E 's/^x:(-?[0-9]+) y:(-?[0-9]+).*/\1 \2/'; }
pointer_at() { [[ "$(pointer)" == "$1" ]]; }
# window_centre: the middle of the game window in screen pixels, "X Y".
window_centre() {
    xdotool getwindowgeometry --shell "$WINDOW" | awk -F= '/^X=/ {x = $2} /^Y=/ {y = $2}
        /^WIDTH=/ {w = $2} /^HEIGHT=/ {h = $2} END {print x + int(w / 2), y + int(h / 2)}'
}

# turn DX DY: moves the mouse by DX, DY pixels; the game turns 0.1 degree per pixel. While
# playing, the game holds the pointer and puts it back in the middle of its window after reading
# each frame's motion, so each step waits for that: the pointer can only go so far from the
# middle, and the step after it is read in a later frame.
turn() {
    local dx=$1 dy=$2 step=150 centre moved
    centre=$(window_centre)
    while ((dx != 0 || dy != 0)); do
        local sx=$((dx > step ? step : (dx < -step ? -step : dx)))
        local sy=$((dy > step ? step : (dy < -step ? -step : dy)))
        # Where the pointer went, asked on the same connection, so after the motion.
        moved=$(xdotool mousemove_relative -- "$sx" "$sy" getmouselocation |
            sed -E 's/^x:(-?[0-9]+) y:(-?[0-9]+).*/\1 \2/')
        if [[ "$moved" != "$centre" ]]; then
            wait_until "$(scaled 10)" pointer_at "$centre" ||
                fail "the game did not take a mouse motion of $sx, $sy (pointer at $(pointer))"
        fi
        dx=$((dx - sx))
        dy=$((dy - sy))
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

# ocr_light FILE X Y W H [THRESHOLD] [SCALE]: reads the interface's light text on its dark panels
# (the start card, the menu, the controls hint) in a region, as one line. Ink is what is lighter
# than THRESHOLD percent (50 by default, which keeps the green lines; a higher one drops the
# street showing through a see-through panel and the sliders' green). The region is read enlarged
# SCALE percent (200 by default; large text such as a title reads best at 100).
ocr_light() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 threshold=${6:-50} scale=${7:-200}
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold "$threshold%" -negate \
        -resize "$scale%" -bordercolor white -border 40 "$WORK/ocr-light.png"
    tesseract "$WORK/ocr-light.png" - --psm 6 2>/dev/null | tr -s ' \n' ' ' | sed 's/[[:space:]]*$//'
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

# changed_pixels A B [X Y W H]: how many pixels differ clearly between two screenshots, in the
# region given or in the whole picture.
changed_pixels() {
    local a=$1 b=$2
    if (($# > 2)); then
        convert "$a" -crop "${5}x${6}+${3}+${4}" +repage "$WORK/region-a.png"
        convert "$b" -crop "${5}x${6}+${3}+${4}" +repage "$WORK/region-b.png"
        a="$WORK/region-a.png" b="$WORK/region-b.png"
    fi
    # compare exits 1 when the pictures differ, which is the point here.
    { compare -metric AE -fuzz 10% "$a" "$b" null: 2>&1 || true; } | awk '{print int($1)}'
}

# wait_for_change FILE SECONDS [X Y W H]: screenshots until the picture (or the region) differs
# from FILE; the last one is left in $WORK/changed.png.
wait_for_change() {
    local file=$1 limit=$2
    shift 2
    wait_until "$limit" changed_from "$file" "$@"
}
changed_from() {
    screenshot "$WORK/changed.png" && (($(changed_pixels "$1" "$WORK/changed.png" "${@:2}") > 0))
}

# The pause menu's panel in an 800 x 600 window, where it shows every key it takes.
PANEL_BOX="110 60 580 450"
# panel_keys KEY...: one tap each, every one once the panel shows the one before: a new value,
# the focus on another row, a line of what Save did. A key held into a long frame would repeat.
panel_keys() {
    local key
    # The panel is sized in its first frame and drawn from the second on.
    wait_frames 2
    for key in "$@"; do
        screenshot "$WORK/panel.png"
        tap "$key"
        # shellcheck disable=SC2086
        wait_for_change "$WORK/panel.png" "$(scaled 10)" $PANEL_BOX ||
            fail "the panel did not show the key $key"
    done
}

# colours FILE: number of distinct colours in the picture.
colours() { identify -format "%k" "$1"; }

# difference A B: fraction of pixels (0..1) that differ clearly between two screenshots, leaving
# out the HP line at the bottom left (the cans may be draining meanwhile) and the controls hint
# at the top left (it fades out after the first seconds of play).
difference() {
    local h
    h=$(identify -format '%h' "$1")
    local masks=(-fill black -draw "rectangle 0,$((h - 100)) 340,$h" -draw "rectangle 0,0 270,100")
    convert "$1" "${masks[@]}" "$WORK/diff-a.png"
    convert "$2" "${masks[@]}" "$WORK/diff-b.png"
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

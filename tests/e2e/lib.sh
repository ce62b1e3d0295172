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

cleanup() {
    [[ -n "$GAME_PID" ]] && kill -9 "$GAME_PID" 2>/dev/null || true
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    if [[ "${KEEP_E2E:-}" != "" ]]; then
        echo "kept $WORK"
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT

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
    (cd "$GAME_DIR" && exec "$KELVARN_BIN" >"$GAME_OUT" 2>"$WORK/stderr.txt" </dev/null) &
    GAME_PID=$!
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

press() { xdotool key --window "$WINDOW" "$@"; }

#!/usr/bin/env bash
# Short key taps on a slow machine: a press that begins and ends between two frames still acts,
# once per tap, and a key held down acts once. The game draws a full-HD window with the software
# renderer on one thread, a few frames a second; P is tapped for 15 ms at a time, far shorter
# than a frame, and so is Escape.
source "$(dirname "$0")/lib.sh"

# Sanitizer builds are slow enough at the usual size.
width=1920
height=1080
[[ -n "$SLOW" ]] && width=800 height=600
start_display "${width}x${height}"
make_tree
sed -i "s/^width = .*/width = $width/; s/^height = .*/height = $height/" \
    "$WORK/game/assets/config.ini"
export LP_NUM_THREADS=0
start_game
wait_window "$(scaled 30)"
wait_title '^Kelvarn \[[0-9]+(\.[0-9]+)? FPS\]$' "$(scaled 40)"
focus

# The first rate shown includes the slow first frame; the next one is the game's own.
first_title=$(window_title)
title_updated() { [[ "$(window_title)" != "$first_title" ]]; }
wait_until "$(scaled 10)" title_updated || fail "the title did not update: '$first_title'"
fps=$(window_title | sed -E 's/^Kelvarn \[([0-9.]+) FPS\]$/\1/')
[[ "$fps" =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "no frame rate in the title '$(window_title)'"
echo "frame rate before tapping: $fps FPS"

# "Paused" stands in the middle of the window, the pause menu under it. Once the cans are
# emptied the end message covers "Paused", but not the menu's first item: either shows the pause.
paused_box="$((width / 2 - 150)) $((height / 2 - 40)) 300 60"
resume_box="$((width / 2 - 150)) $((height / 2 - 10)) 300 120"
paused_now() {
    screenshot "$WORK/now.png"
    # shellcheck disable=SC2086
    [[ "$(ocr_green "$WORK/now.png" $paused_box "Paused")" == "Paused" ||
        "$(ocr_light "$WORK/now.png" $resume_box 70)" =~ Resume ]]
}

# expect_paused yes|no WHAT: once frames have been drawn since the keys were sent, the pause is
# as wanted ("no" on two readings in a row, as a reading can miss the word but never make it up).
expect_paused() {
    local want=$1 what=$2 unpaused=0
    wait_frames 3 "$(scaled 30)"
    # A deadline only: each reading of a full-HD picture takes seconds on a busy machine.
    local deadline=$((SECONDS + $(scaled 60)))
    while ((SECONDS < deadline)); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after $what"
        if paused_now; then
            [[ "$want" == yes ]] && return 0
            unpaused=0
        else
            unpaused=$((unpaused + 1))
            [[ "$want" == no && "$unpaused" -ge 2 ]] && return 0
        fi
        sleep 0.5
    done
    [[ "$want" == yes ]] && fail "not paused after $what"
    fail "still paused after $what"
}

paused_now && fail "paused before any key was pressed"
tap p
expect_paused yes "one tap of P"

# Held for two seconds, long enough for the keyboard to repeat it, P is still one press.
key_down p
sleep 2
key_up p
expect_paused no "P held for two seconds"

# Several taps fall into one frame: each of them still counts, so an odd number pauses.
for _ in $(seq 1 21); do
    tap p
    sleep 0.135
done
expect_paused yes "21 taps of P"
tap p
expect_paused no "22 taps of P"

tap Escape
wait_exit "$(scaled 10)"
[[ "$STATUS" == 0 ]] || fail "exit status $STATUS after a tap of Escape"
echo "PASS"

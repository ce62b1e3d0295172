#!/usr/bin/env bash
# A scripted player wins with nothing but mouse motion, held keys and the held left button.
#
# The raccoons walk straight at their cans at 3 units per second: the second pack reaches can 2
# after about 14 s, the first reaches can 1 after about 24 s. Can 2 may be lost; can 1 must not.
# So the player first waits behind can 1 with the crosshair on the ground ahead of it, where
# every raccoon of the first pack has to cross the line of fire, then walks over to can 2 and
# sweeps the crosshair over the pack feeding there. The win is then in the records, with "New
# record!" under the message; played again and lost, two games are counted and the best kept.
source "$(dirname "$0")/lib.sh"

# The sanitizer build draws a few frames a second and spends a long first frame loading, which
# makes it a different game to play; this scenario is for the real build.
if [[ -n "$SLOW" ]]; then
    echo "skipped in the sanitizer build"
    exit 77
fi

# walk SECONDS: holds W (7.5 units per second along the view), within one X client, so that a
# slow process start on a busy machine does not lengthen the walk.
walk() { xdotool keydown w sleep "$1" keyup w; }

# sweep ROWS...: with the button held, moves the crosshair across 50 degrees, from 25 left to 25
# right of the view, on each row, a row being a pitch change in mouse pixels before it; ends
# looking where it started.
sweep() {
    for row in "$@"; do
        turn 0 "$row"
        turn -250 0
        for _ in $(seq 1 25); do turn 20 0; done
        turn -250 0
    done
}

launch
turn 3 0  # the first mouse event only sets the reference point
xdotool mousedown 1

# To (-49, -15), behind can 1: 25.5 units at a yaw of -143.0 degrees.
turn -530 0
walk 3.4
# Face +x, down the street, the crosshair on the ground 5.5 units ahead: where the raccoons of
# the first pack stop to feed, 2 units short of the can, and where their paths all meet. Every
# few seconds the crosshair sweeps 20 degrees either side for any that ended up beside the can.
turn 1430 250
screenshot "$WORK/1-gate.png"
gate_end=$((SECONDS + 30))
while ((SECONDS < gate_end)); do
    sleep 3
    turn -200 0
    for _ in $(seq 1 20); do turn 20 0; done
    turn -200 0
done
screenshot "$WORK/2-gate.png"
sweep 80 -80
turn 0 -250

# To (4, 10.5), 6 units short of can 2: 59 units at a yaw of 25.6 degrees.
turn 256 0
walk 7.87
turn -256 0
screenshot "$WORK/4-can2.png"
# The second pack stands around (12, 10.5), queued behind the one that feeds: sweep rows from
# 10 to 27 degrees down, until the game is won.
deadline=$((SECONDS + $(scaled 120)))
until shows_green_text '^You are the ultimate Trashman!$' $(end_message_box 800 600); do
    ((SECONDS < deadline)) || break
    sweep 100 20 20 40 40 50
    turn 0 -270
done
screenshot "$WORK/5-swept.png"
wait_green_text '^You are the ultimate Trashman!$' 20 $(end_message_box 800 600)
xdotool mouseup 1
# The hit points are drawn in the same frame as the message.
cp "$WORK/wait.png" "$WORK/won.png"
hp=$(hp_text "$WORK/won.png" 600)
[[ "$hp" =~ ^HP:\ [1-9][0-9]*$ ]] || fail "HP line reads '$hp' after the win"

# The win is counted in the records, and the first win of a difficulty is a record.
RECORDS="$XDG_DATA_HOME/kelvarn/records.ini"
# value SECTION KEY: a key of the records file.
value() { awk -F' *= *' -v s="[$1]" -v k="$2" '$0 == s { on = 1; next } /^\[/ { on = 0 }
    on && $1 == k { print $2 }' "$RECORDS"; }
recorded() { [[ -f "$RECORDS" && "$(value normal won)" == 1 ]]; }
wait_until "$(scaled 10)" recorded || fail "no win in the records: $(cat "$RECORDS" 2>/dev/null)"
[[ "$(value normal played)" == 1 ]] || fail "records: $(cat "$RECORDS")"
fastest=$(value normal fastest_win)
[[ -n "$fastest" ]] || fail "no fastest win in the records: $(cat "$RECORDS")"
summary_read() {
    screenshot "$WORK/summary.png" &&
        [[ "$(ocr_light "$WORK/summary.png" 100 360 600 140)" =~ Time.*Best.*New\ record ]]
}
wait_until "$(scaled 10)" summary_read ||
    fail "the end shows '$(ocr_light "$WORK/summary.png" 100 360 600 140)'"

# Played again and lost: two games counted, the best time kept.
press r
lost() { shows_green_text '^You lost! All your base are belong to us!$' $(end_message_box 800 600); }
wait_until "$(scaled 120)" lost || fail "the second game was not lost"
counted() { [[ "$(value normal played)" == 2 ]]; }
wait_until "$(scaled 10)" counted || fail "the loss was not counted: $(cat "$RECORDS")"
[[ "$(value normal won)" == 1 && "$(value normal fastest_win)" == "$fastest" ]] ||
    fail "the loss changed the best: $(cat "$RECORDS")"
quit
echo "PASS ($hp, won in $fastest s)"

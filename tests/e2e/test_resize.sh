#!/usr/bin/env bash
# A resized window shows the whole picture, stretched over it: the crosshair stays in the middle
# and the HP line at the bottom left.
source "$(dirname "$0")/lib.sh"

launch
xdotool windowsize "$WINDOW" 1000 700
resized() { [[ "$(window_size)" == "1000x700" ]]; }
wait_until 5 resized || fail "window did not resize: $(window_size)"
# Frames drawn since the game saw the new size.
wait_frames 2
screenshot "$WORK/resized.png"
white=$(count_white "$WORK/resized.png" $(crosshair_box 1000 700))
((white >= 3)) || fail "no crosshair at the new centre ($white white pixels)"
hp=$(hp_text "$WORK/resized.png" 700)
[[ "$hp" == "HP: 2000" ]] || fail "HP line reads '$hp' in the resized window"
quit
echo "PASS"

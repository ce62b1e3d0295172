#!/usr/bin/env bash
# A resized window shows the whole picture, stretched over it: the crosshair stays in the middle
# and the HP line at the bottom left.
source "$(dirname "$0")/lib.sh"

launch
xdotool windowsize "$WINDOW" 1000 700
for _ in $(seq 1 50); do
    [[ "$(window_size)" == "1000x700" ]] && break
    sleep 0.1
done
[[ "$(window_size)" == "1000x700" ]] || fail "window did not resize: $(window_size)"
sleep 1
screenshot "$WORK/resized.png"
white=$(count_white "$WORK/resized.png" $(crosshair_box 1000 700))
((white >= 3)) || fail "no crosshair at the new centre ($white white pixels)"
hp=$(hp_text "$WORK/resized.png" 700)
[[ "$hp" == "HP: 2000" ]] || fail "HP line reads '$hp' in the resized window"
quit
echo "PASS"

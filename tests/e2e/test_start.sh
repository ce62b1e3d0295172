#!/usr/bin/env bash
# Start-up as a player sees it: the window at the settings size, the title with the frame rate
# once a second, "HP: 2000" at the bottom left, the crosshair in the middle, a real picture.
source "$(dirname "$0")/lib.sh"

start_display
make_tree
start_game
wait_window
[[ "$(window_title)" == "Kelvarn" || "$(window_title)" =~ ^Kelvarn\ \[ ]] ||
    fail "first title '$(window_title)'"
[[ "$(window_size)" == "800x600" ]] || fail "window is $(window_size)"
wait_title '^Kelvarn \[[0-9]+(\.[0-9]+)? FPS\]$' "$(scaled 20)"
first=$(window_title)
# A new measurement every second: the title is set again (the rate itself varies).
title_updated() { [[ "$(window_title)" != "$first" ]]; }
wait_until "$(scaled 10)" title_updated || fail "title did not update: '$first'"
wait_title '^Kelvarn \[[0-9]+(\.[0-9]+)? FPS\]$' "$(scaled 10)"

focus
screenshot "$WORK/start.png"
hp=$(hp_text "$WORK/start.png" 600)
[[ "$hp" == "HP: 2000" ]] || fail "HP line reads '$hp'"
white=$(count_white "$WORK/start.png" $(crosshair_box 800 600))
((white >= 3)) || fail "no crosshair at the centre ($white white pixels)"
n=$(colours "$WORK/start.png")
((n >= 500)) || fail "the picture has only $n colours"

quit
echo "PASS"

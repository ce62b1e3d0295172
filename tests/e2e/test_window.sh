#!/usr/bin/env bash
# The window opens at the settings size with the frame-rate title, and closing it ends the game
# with status 0. Without a settings file the defaults apply and the missing file is reported.
source "$(dirname "$0")/lib.sh"

start_display
make_tree
rm -f "$WORK/game/assets/config.ini"
start_game
wait_window
[[ "$(window_size)" == "800x600" ]] || fail "window is $(window_size), expected 800x600"
wait_title '^Kelvarn \[[0-9]+(\.[0-9]+)? FPS\]$' "$(scaled 20)"
grep -qx "ERROR: Failed to load '../assets/config.ini'. Using default values instead." "$GAME_OUT" ||
    fail "missing-settings line not written"

close_window
wait_exit "$(scaled 10)"
[[ "$STATUS" == 0 ]] || fail "exit status $STATUS after closing the window"
echo "PASS"

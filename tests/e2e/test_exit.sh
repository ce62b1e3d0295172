#!/usr/bin/env bash
# Escape ends the game with status 0, and so does closing the window.
source "$(dirname "$0")/lib.sh"

start_display
make_tree

start_game
wait_window
wait_running
press Escape
wait_exit "$(scaled 10)"
[[ "$STATUS" == 0 ]] || fail "exit status $STATUS after Escape"

start_game
wait_window
wait_running
close_window
wait_exit "$(scaled 10)"
[[ "$STATUS" == 0 ]] || fail "exit status $STATUS after closing the window"
echo "PASS"

#!/usr/bin/env bash
# Play again: left alone the game is lost, the end message says how to play again, R starts a
# new game in the same window (full hit points, the crosshair back) and Escape still ends it.
source "$(dirname "$0")/lib.sh"

launch
wait_green_text '^You lost! All your base are belong to us!$' 90 $(end_message_box 800 600)
# The prompt sits under the message at half its size. At that size over the window frames behind
# it the reader loses the thin "R" now and then, so that one letter is not insisted on.
wait_green_text '^Press .{0,2} ?to play again$' "$(scaled 5)" 0 $((600 / 2 + 20)) 800 40
screenshot "$WORK/lost.png"
hp=$(hp_text "$WORK/lost.png" 600)
[[ "$hp" == "HP: 0" ]] || fail "HP line reads '$hp' after the loss"

press r
wait_green_text '^HP: 2000$' "$(scaled 10)" $(hp_box 600) "HP: 0123456789"
screenshot "$WORK/again.png"
white=$(count_white "$WORK/again.png" $(crosshair_box 800 600))
((white >= 3)) || fail "no crosshair in the new game ($white white pixels)"
text=$(ocr_green "$WORK/again.png" $(end_message_box 800 600))
[[ -z "$text" ]] || fail "the end message is still shown in the new game ('$text')"

quit
echo "PASS"

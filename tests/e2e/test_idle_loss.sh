#!/usr/bin/env bash
# Left alone, the raccoons drain both cans: the loss message appears, the hit points read 0, the
# crosshair is gone, the world keeps running (the title still updates) and Escape still ends it.
source "$(dirname "$0")/lib.sh"

launch
screenshot "$WORK/playing.png"
before=$(count_white "$WORK/playing.png" $(crosshair_box 800 600))

# The second pack reaches its can after about 14 s and the first after about 24 s; seven
# raccoons empty a can in under 3 s.
# The whole message, which at 800 x 600 is drawn a little smaller to fit the window.
wait_green_text '^You lost! All your base are belong to us!$' 90 $(end_message_box 800 600)
# The hit points and the crosshair are drawn in the same frame as the message.
cp "$WORK/wait.png" "$WORK/lost.png"
hp=$(hp_text "$WORK/lost.png" 600)
[[ "$hp" == "HP: 0" ]] || fail "HP line reads '$hp' after the loss"
after=$(count_white "$WORK/lost.png" $(crosshair_box 800 600))
((before >= 3 && after < before)) || fail "crosshair still drawn ($before white pixels before, $after after)"

title=$(window_title)
title_updated() { [[ "$(window_title)" != "$title" && "$(window_title)" =~ FPS ]]; }
wait_until "$(scaled 5)" title_updated || fail "the title stopped updating after the loss ('$title')"

quit
echo "PASS"

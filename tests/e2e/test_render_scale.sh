#!/usr/bin/env bash
# Render scale, by keyboard alone: paused on the options, the render scale down from 100 % to
# 50 % in ten steps. The street behind the panel turns softer at once while the HP line still
# reads; Save writes the scale into the player's file, and the next start draws at it.
source "$(dirname "$0")/lib.sh"

# The panel moves its focus a frame after an arrow key; at the sanitizer build's two or three
# frames a second, a person's key rhythm outruns it.
if [[ -n "$SLOW" ]]; then
    echo "skipped in the sanitizer build"
    exit 77
fi

PLAYER_FILE="$XDG_CONFIG_HOME/kelvarn/config.ini"
# The street right of the panel, below "Paused": facades and windows, full of edges to soften.
street_box="610 80 190 360"

launch
# P, Down to Options, Enter; then from the volume eleven rows down to the render scale.
press p
panel_keys Down Return
screenshot "$WORK/full.png"
panel_keys Down Down Down Down Down Down Down Down Down Down Down
panel_keys Left Left Left Left Left Left Left Left Left Left
screenshot "$WORK/half.png"
scale_text=$(ocr_light "$WORK/half.png" 200 340 400 40)
[[ "$scale_text" =~ Render\ scale.*50\ % ]] || fail "the render scale row reads '$scale_text'"
# shellcheck disable=SC2046
softened=$(changed_pixels "$WORK/full.png" "$WORK/half.png" $street_box)
((softened > 500)) || fail "the street did not change at half scale ($softened pixels)"
hp=$(hp_text "$WORK/half.png" 600)
[[ "$hp" =~ ^HP:\ [0-9]+$ ]] || fail "the HP line reads '$hp' at half scale"

# Down to Save, Enter: the scale is in the player's file, and the next start draws at it.
panel_keys Down Return
saved() { grep -qx "render_scale = 0.5" "$PLAYER_FILE" 2>/dev/null; }
wait_until "$(scaled 10)" saved || fail "the player's file never held the scale: $(cat "$PLAYER_FILE")"
quit

start_game
wait_window
wait_running
press p
wait_green_text '^Paused$' "$(scaled 10)" 250 260 300 60 "Paused"
panel_keys Down Return
screenshot "$WORK/again.png"
again=$(changed_pixels "$WORK/half.png" "$WORK/again.png" $street_box)
before=$(changed_pixels "$WORK/full.png" "$WORK/again.png" $street_box)
((again < before)) ||
    fail "the next start's street is no closer to half scale ($again pixels) than to full ($before)"
quit
echo "PASS (street: $softened pixels softer at 50 %; next start $again from half, $before from full)"

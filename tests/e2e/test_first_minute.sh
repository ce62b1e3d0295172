#!/usr/bin/env bash
# The first minute of a player who has never seen the game: the start card over a street that
# stands still until Enter, the controls hint once playing, a can's marker pulsing while raccoons
# eat from it, the pause menu, and Quit from it. Also the command line: --help and --version
# print without a window, an unknown argument is refused with 2.
source "$(dirname "$0")/lib.sh"

# The command line needs no display at all.
for flag in --help --version; do
    status=0
    (cd "$WORK" && env -u DISPLAY "$KELVARN_BIN" "$flag" >"$WORK/flag.txt" 2>&1) || status=$?
    [[ "$status" == 0 ]] || fail "$flag exited with $status: $(cat "$WORK/flag.txt")"
done
grep -q '^Usage: kelvarn' <(cd "$WORK" && "$KELVARN_BIN" --help) || fail "--help shows no usage"
[[ "$(cd "$WORK" && "$KELVARN_BIN" --version)" =~ ^Kelvarn\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
    fail "--version printed '$(cd "$WORK" && "$KELVARN_BIN" --version)'"
status=0
refusal=$(cd "$WORK" && env -u DISPLAY "$KELVARN_BIN" --fly 2>&1) || status=$?
[[ "$status" == 2 ]] || fail "an unknown argument exited with $status"
[[ "$refusal" == "ERROR: Unknown argument '--fly'. Try 'kelvarn --help'." ]] ||
    fail "an unknown argument printed '$refusal'"

GAME_ARGS=()
start_display
make_tree
start_game
wait_window
card_box="150 20 500 490"
card_read() {
    screenshot "$WORK/card.png" &&
        [[ "$(ocr_light "$WORK/card.png" $card_box 50 100)" =~ Kelvarn ]] &&
        [[ "$(ocr_light "$WORK/card.png" $card_box)" =~ trash\ cans.*Click\ or\ press ]]
}
# The card is in the first picture the window shows.
wait_until "$(scaled 30)" picture_shown || fail "no picture in the window"
wait_until "$(scaled 2)" card_read || fail "no start card: '$(ocr_light "$WORK/card.png" $card_box)'"
[[ "$(hp_text "$WORK/card.png" 600)" == "HP: 2000" ]] || fail "HP under the card: $(hp_text "$WORK/card.png" 600)"

# Held still: the first raccoons would reach a can at about 14 s if the world ran. The frames go
# on meanwhile (the frame-rate title keeps coming).
started=$SECONDS
wait_frames 20
while ((SECONDS - started < 25)); do wait_frames 5; done
screenshot "$WORK/card-later.png"
[[ "$(hp_text "$WORK/card-later.png" 600)" == "HP: 2000" ]] ||
    fail "the cans drained under the card: $(hp_text "$WORK/card-later.png" 600)"
[[ "$(changed_pixels "$WORK/card.png" "$WORK/card-later.png")" == 0 ]] ||
    fail "the picture changed under the card"

focus
press Return
hint_read() {
    screenshot "$WORK/hint.png" && [[ "$(ocr_light "$WORK/hint.png" 0 0 300 90 70)" =~ WASD\ move ]]
}
wait_until "$(scaled 6)" hint_read || fail "no controls hint after Enter: '$(ocr_light "$WORK/hint.png" 0 0 300 90 70)'"

# Idle until a can is being eaten (its hit points part gone: not 2000, not 1000 with one can
# emptied and the other still whole, not 0), then its marker pulses: the arrows at the left and
# right edges in this view, above the raccoons' heads, change from one frame to the next while
# the hit points fall.
being_eaten='^HP: (1(00[1-9]|0[1-9][0-9]|[1-9][0-9]{2})|[1-9][0-9]{0,2})$'
wait_green_text "$being_eaten" "$(scaled 90)" $(hp_box 600) "HP: 0123456789"
screenshot "$WORK/eating.png"
marker_pulses() {
    screenshot "$WORK/now.png" &&
        (($(changed_pixels "$WORK/eating.png" "$WORK/now.png" 0 240 140 125) > 20 ||
            $(changed_pixels "$WORK/eating.png" "$WORK/now.png" 660 240 140 125) > 20))
}
wait_until "$(scaled 10)" marker_pulses || fail "no marker pulsed while the cans were eaten"

# The pause menu, then Quit by keyboard alone.
press p
menu_box="250 290 300 200"
menu_read() {
    screenshot "$WORK/menu.png" &&
        [[ "$(ocr_light "$WORK/menu.png" $menu_box 70)" =~ Resume.*Options.*Controls.*Quit ]]
}
wait_until "$(scaled 10)" menu_read || fail "pause menu reads '$(ocr_light "$WORK/menu.png" $menu_box 70)'"
for key in Down Down Down; do
    screenshot "$WORK/before-key.png"
    tap "$key"
    # shellcheck disable=SC2086
    wait_for_change "$WORK/before-key.png" "$(scaled 10)" $menu_box || fail "the menu did not take $key"
done
tap Return
wait_exit "$(scaled 10)"
[[ "$STATUS" == 0 ]] || fail "Quit ended the game with $STATUS"
echo "PASS"

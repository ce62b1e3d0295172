#!/usr/bin/env bash
# The difficulty as a player chooses it: on the start card the right arrow key makes it Hard, the
# game started with Enter is played at Hard (the pause menu's Controls page says so), and the
# choice is not written anywhere until the player saves it.
source "$(dirname "$0")/lib.sh"

GAME_ARGS=()
start_display
make_tree
start_game
wait_window
wait_until "$(scaled 30)" picture_shown || fail "no picture in the window"
focus
card_box="150 20 500 490"
card_says() {
    screenshot "$WORK/card.png" && [[ "$(ocr_light "$WORK/card.png" $card_box)" =~ Difficulty.{0,8}$1 ]]
}
wait_until "$(scaled 10)" card_says Normal || fail "the card reads '$(ocr_light "$WORK/card.png" $card_box)'"
tap Right
wait_until "$(scaled 10)" card_says Hard || fail "after Right the card reads '$(ocr_light "$WORK/card.png" $card_box)'"
press Return

# Paused, Controls (two down from Resume), Enter: the page names the difficulty being played.
press p
wait_green_text '^Paused$' "$(scaled 10)" 250 260 300 60 "Paused"
for key in Down Down Return; do
    screenshot "$WORK/before-key.png"
    tap "$key"
    wait_for_change "$WORK/before-key.png" "$(scaled 10)" 110 60 580 450 ||
        fail "the menu did not take $key"
done
page_says_hard() {
    screenshot "$WORK/page.png" && [[ "$(ocr_light "$WORK/page.png" 110 60 580 450 70)" =~ Difficulty:\ *Hard ]]
}
wait_until "$(scaled 10)" page_says_hard ||
    fail "the Controls page reads '$(ocr_light "$WORK/page.png" 110 60 580 450 70)'"
[[ ! -e "$XDG_CONFIG_HOME/kelvarn/config.ini" ]] || fail "the choice was saved unasked"
quit
echo "PASS"

#!/usr/bin/env bash
# Controls of one's own: on the Controls page, by keyboard alone, walking forward is given the Up
# arrow and saved (Escape while the page waits for a key cancels, and does not quit). The player's
# file then holds "forward = Up" beside the player's own comment,
# and the next start walks with Up, while W does nothing any more.
source "$(dirname "$0")/lib.sh"

# The panel moves its focus a frame after an arrow key; at the sanitizer build's two or three
# frames a second, a person's key rhythm outruns it.
if [[ -n "$SLOW" ]]; then
    echo "skipped in the sanitizer build"
    exit 77
fi

PLAYER_FILE="$XDG_CONFIG_HOME/kelvarn/config.ini"
mkdir -p "$(dirname "$PLAYER_FILE")"
printf '; my keys\n[camera]\nsensitivity = 0.1\n' >"$PLAYER_FILE"

# walks_with KEY: holding KEY in short steps moves the view, within a deadline.
walked=0
step_with() {
    xdotool keydown "$1" sleep 0.3 keyup "$1"
    screenshot "$WORK/walked.png"
    walked=$(difference "$WORK/standing.png" "$WORK/walked.png")
    awk -v w="$walked" 'BEGIN {exit !(w > 0.05)}'
}

launch
press p
wait_green_text '^Paused$' "$(scaled 10)" 250 260 300 60 "Paused"
# Controls (third in the pause menu), its first row (walking forward); Escape there only cancels
# the choice. Chosen again, the Up arrow; then down past the nine actions to Defaults, right to
# Save.
panel_keys Down Down Return Return Escape
game_running || fail "Escape while choosing a key ended the game"
panel_keys Return Up
screenshot "$WORK/bound.png"
panel_keys Down Down Down Down Down Down Down Down Down Right Return
deadline=$((SECONDS + $(scaled 10)))
until grep -qx "forward = Up" "$PLAYER_FILE"; do
    ((SECONDS < deadline)) || fail "the player's file never held 'forward = Up': $(cat "$PLAYER_FILE")"
    sleep 0.2
done
head -n 1 "$PLAYER_FILE" | grep -qx '; my keys' || fail "the comment is gone: $(cat "$PLAYER_FILE")"
[[ ! -s "$GAME_OUT" ]] || fail "unexpected output: $(cat "$GAME_OUT")"
quit

start_game
wait_window
wait_running
turn 3 0  # the first mouse event only sets the reference point
wait_frames 2
screenshot "$WORK/standing.png"
# W held as long as Up needs at most to show a step: the view stays where it was.
for _ in 1 2 3; do step_with w && fail "W still walks ($walked)"; done
wait_until "$(scaled 10)" step_with Up || fail "Up does not walk ($walked)"
quit
echo "PASS walked=$walked"

#!/usr/bin/env bash
# Options while paused, by keyboard alone: P, Options, the volume and the field of view changed with the
# arrow keys, Save, Escape. The player's file then holds both values beside its own comment and
# unknown key, and the next start uses them: its picture is the one the shipped file gives with
# that field of view, not the default one.
source "$(dirname "$0")/lib.sh"

# The panel moves its focus a frame after an arrow key; at the sanitizer build's two or three
# frames a second, a person's key rhythm outruns it.
if [[ -n "$SLOW" ]]; then
    echo "skipped in the sanitizer build"
    exit 77
fi

PLAYER_FILE="$XDG_CONFIG_HOME/kelvarn/config.ini"
mkdir -p "$(dirname "$PLAYER_FILE")"
printf '; kept by the player\n[extra]\nmine = 1\n[camera]\nsensitivity = 0.1\n' >"$PLAYER_FILE"

# upper_view FILE: the street's upper third while paused (no hint, no panel, nothing moving).
upper_view() {
    press p
    wait_green_text '^Paused$' "$(scaled 10)" 250 260 300 60 "Paused"
    screenshot "$WORK/full.png"
    convert "$WORK/full.png" -crop 800x200+0+0 +repage "$1"
}
start_display
make_tree
start_game
wait_window
wait_running
upper_view "$WORK/before.png"
# Options from the pause menu; there the volume (in focus first) up two steps, down to the field
# of view, three steps wider, down past the render scale to Save, Enter.
panel_keys Down Return Right Right Down Down Down Down Right Right Right Down Down Down Down Down Down Down Down Return
wait_for() {
    local deadline=$((SECONDS + $(scaled 10)))
    until grep -qx "$1" "$PLAYER_FILE"; do
        ((SECONDS < deadline)) || fail "the player's file never held '$1': $(cat "$PLAYER_FILE")"
        sleep 0.2
    done
}
wait_for "fov = 60"
wait_for "volume = 0.9"
head -n 1 "$PLAYER_FILE" | grep -qx '; kept by the player' || fail "the comment is gone: $(cat "$PLAYER_FILE")"
grep -qx 'mine = 1' "$PLAYER_FILE" || fail "the unknown key is gone: $(cat "$PLAYER_FILE")"
[[ ! -s "$GAME_OUT" ]] || fail "unexpected output: $(cat "$GAME_OUT")"
quit

start_game
wait_window
wait_running
upper_view "$WORK/saved.png"
quit

# The same field of view from the shipped file, with no player's file.
mv "$PLAYER_FILE" "$WORK/player.ini"
sed -i 's/^fov = .*/fov = 60/' "$WORK/game/assets/config.ini"
start_game
wait_window
wait_running
upper_view "$WORK/shipped60.png"
quit

same=$(difference "$WORK/saved.png" "$WORK/shipped60.png")
changed=$(difference "$WORK/saved.png" "$WORK/before.png")
awk -v s="$same" -v c="$changed" 'BEGIN {exit !(s < 0.01 && c > 0.1)}' ||
    fail "the saved field of view is not in force: $same differs from fov 60, $changed from fov 45"
echo "PASS"

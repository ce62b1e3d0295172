#!/usr/bin/env bash
# Without its own font (deleted, cut short, or a folder in its place) the game names the file and
# draws its text with the system's Liberation Sans: the hit points still read. The window shows
# the game's icon.
source "$(dirname "$0")/lib.sh"

# On the start card the street stands still: the hit points read 2000 however long the start
# takes.
GAME_ARGS=()
start_display

for damage in deleted cut folder; do
    make_tree
    font="$WORK/game/assets/fonts/arial.ttf"
    case $damage in
        deleted) rm "$font" ;;
        cut)
            head -c $(($(stat -c %s "$font") / 2)) "$font" >"$WORK/cut.ttf"
            mv "$WORK/cut.ttf" "$font"
            ;;
        folder) rm "$font" && mkdir "$font" ;;
    esac
    start_game
    wait_window
    wait_running
    screenshot "$WORK/font-$damage.png"
    hp=$(hp_text "$WORK/font-$damage.png" 600)
    [[ "$hp" == "HP: 2000" ]] || fail "font $damage: the HP line reads '$hp'"
    grep -qxF "ERROR::FREETYPE: Failed to load font" "$GAME_OUT" ||
        fail "font $damage: the font line is missing"
    grep -qxF "ERROR::FREETYPE: Font '../assets/fonts/arial.ttf' is missing or damaged. Using \
'/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf' instead." "$GAME_OUT" ||
        fail "font $damage: the font file is not named"
    if [[ $damage == deleted ]]; then
        # The first image's width and height.
        icon=$(xrun command xprop -id "$WINDOW" -notype -f _NET_WM_ICON 32c ' $0 $1' _NET_WM_ICON)
        [[ "$icon" == "_NET_WM_ICON 256 256" ]] || fail "the window has no 256-pixel icon: $icon"
    fi
    quit
    rm -rf "$WORK/game"
done
echo "PASS"

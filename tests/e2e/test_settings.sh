#!/usr/bin/env bash
# The settings file shapes the window: another size is followed, values that cannot work are
# each reported and replaced by their defaults, a window larger than the screen is fitted to it,
# a line too long for the reader is ignored whole, and a folder in place of the file counts as
# no file.
source "$(dirname "$0")/lib.sh"

start_display

make_tree
cat >"$WORK/game/assets/config.ini" <<'INI'
[window]
width = 1024
height = 768
[camera]
fov = 70
INI
start_game
wait_window
wait_running
[[ "$(window_size)" == "1024x768" ]] || fail "window is $(window_size), expected 1024x768"
[[ ! -s "$GAME_OUT" ]] || fail "unexpected output: $(cat "$GAME_OUT")"
screenshot "$WORK/large.png"
hp=$(hp_text "$WORK/large.png" 768)
[[ "$hp" == "HP: 2000" ]] || fail "HP line reads '$hp' at 1024 x 768"
press Escape
wait_exit "$(scaled 10)"
rm -rf "$WORK/game"

make_tree
cat >"$WORK/game/assets/config.ini" <<'INI'
[window]
width = 0
height = -600
brightness = -2
[camera]
fov = 500
nearZ = 0
farZ = nan
INI
start_game
wait_window
wait_running
[[ "$(window_size)" == "800x600" ]] || fail "window is $(window_size), expected the default"
for key in window.width window.height window.brightness camera.fov camera.nearZ camera.farZ; do
    grep -qxF "ERROR: Invalid value for '$key' in '../assets/config.ini'. Using default value instead." \
        "$GAME_OUT" || fail "no report for $key"
done
quit
rm -rf "$WORK/game"

# The virtual screen is 1280 x 1024. Line 5 is a 214-character comment whose last characters would
# otherwise be read as "brightness = -1", which would be reported.
make_tree
{
    printf '[window]\nwidth = 10000\nheight = 10000\nrefresh_rate = 0\n; %s' "$(printf 'x%.0s' $(seq 1 197))"
    printf 'brightness = -1\n'
} >"$WORK/game/assets/config.ini"
start_game
wait_window
wait_running
[[ "$(window_size)" == "1024x1024" ]] || fail "window is $(window_size), expected 1024x1024"
expected="ERROR: Line 5 of '../assets/config.ini' is too long (over 199 characters) and is ignored.
ERROR: Window size 10000 x 10000 in '../assets/config.ini' is larger than the screen (1280 x 1024). Using 1024 x 1024 instead."
[[ "$(cat "$GAME_OUT")" == "$expected" ]] || fail "unexpected output: $(cat "$GAME_OUT")"
screenshot "$WORK/fitted.png"
hp=$(hp_text "$WORK/fitted.png" 1024)
[[ "$hp" == "HP: 2000" ]] || fail "HP line reads '$hp' in the fitted window"
quit
rm -rf "$WORK/game"

make_tree
rm "$WORK/game/assets/config.ini"
mkdir "$WORK/game/assets/config.ini"
start_game
wait_window
wait_running
[[ "$(window_size)" == "800x600" ]] || fail "window is $(window_size), expected the default"
[[ "$(cat "$GAME_OUT")" == "ERROR: Failed to load '../assets/config.ini'. Using default values instead." ]] ||
    fail "unexpected output: $(cat "$GAME_OUT")"
quit
echo "PASS"

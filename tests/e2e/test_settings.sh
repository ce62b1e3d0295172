#!/usr/bin/env bash
# The settings file shapes the window: another size is followed, and values that cannot work are
# each reported and replaced by their defaults.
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
wait_exit 5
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
echo "PASS"

#!/usr/bin/env bash
# The Windows game under Wine, as a Windows player has it: kelvarn.exe with its DLLs and its
# content in a folder of their own, started from another folder, the player's settings in
# %APPDATA%\kelvarn\config.ini. The window opens at the size that file gives, with the frame-rate
# title; the start card reads; Enter plays (the card goes), P pauses ("Paused"), Escape ends with status 0.
# Usage: wine_game.sh BUILD/kelvarn.exe SOURCE_DIR (run by the Windows build's ctest).
exe=$(readlink -f "$1")
# The Wine prefix and server of the Windows build, unless the caller set them up already.
if [[ -z "${WINEPREFIX:-}" ]]; then
    exec "$(dirname "$0")/../../scripts/with-wine" "$(dirname "$exe")" bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

# The player's folder for programs' settings, as Windows names it inside the Wine prefix. The
# prefix is shared by every test of the build: the folder is put back as it was at the end.
app_data=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[[ "$app_data" =~ ^[A-Z]:\\ ]] || fail "no APPDATA in the Wine prefix: '$app_data'"
settings_dir=$(winepath -u "$app_data\\kelvarn" 2>/dev/null)
[[ "$settings_dir" == /* ]] || fail "APPDATA '$app_data' has no Unix path"
[[ ! -e "$settings_dir" ]] || fail "$settings_dir is there already: another run's, or a player's"
remove_settings() {
    local status=$?
    rm -rf "$settings_dir"
    set +e
    (exit "$status")
    cleanup
}
trap remove_settings EXIT
mkdir -p "$settings_dir"
printf '[window]\r\nwidth = 1024\r\nheight = 768\r\n' >"$settings_dir/config.ini"

# The game as it is unpacked: the program, its DLLs and its content side by side.
mkdir -p "$WORK/Kelvarn" "$WORK/elsewhere"
cp "$exe" "$(dirname "$exe")"/*.dll "$WORK/Kelvarn/"
cp -r "$SOURCE_DIR/assets" "$WORK/Kelvarn/assets"
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$WORK/Kelvarn/kelvarn.exe" >"$WORK/kelvarn"
chmod +x "$WORK/kelvarn"
KELVARN_BIN="$WORK/kelvarn"
GAME_DIR="$WORK/elsewhere"
GAME_ARGS=()

start_display
start_game
wait_window "$(scaled 60)"
wait_title '^Kelvarn \[[0-9]+(\.[0-9]+)? FPS\]$' "$(scaled 30)"
# The width as the file gives it (800 without it); Wine's own frame, drawn where no window
# manager is, may take a few pixels of the height.
size=$(window_size)
width=${size%x*} height=${size#*x}
((width == 1024 && height > 740 && height <= 768)) ||
    fail "the window is $size, not the 1024x768 of $settings_dir/config.ini"
wait_until "$(scaled 30)" picture_shown || fail "no picture in the window"
focus

card_box="190 25 640 630"
card_read() {
    screenshot "$WORK/card.png" &&
        [[ "$(ocr_light "$WORK/card.png" $card_box)" =~ trash\ cans.*Click\ or\ press ]]
}
wait_until "$(scaled 20)" card_read || fail "no start card: '$(ocr_light "$WORK/card.png" $card_box)'"
[[ "$(hp_text "$WORK/card.png" "$height")" == "HP: 2000" ]] ||
    fail "HP under the card: $(hp_text "$WORK/card.png" "$height")"

press Return
card_gone() { ! card_read; }
wait_until "$(scaled 20)" card_gone || fail "the start card stayed after Enter"

press p
wait_green_text '^Paused$' "$(scaled 20)" 362 $((height / 2 - 40)) 300 60 "Paused"

quit "$(scaled 20)"
[[ ! -s "$GAME_OUT" ]] || fail "the game reported: $(cat "$GAME_OUT")"
echo "PASS"

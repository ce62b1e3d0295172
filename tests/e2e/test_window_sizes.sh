#!/usr/bin/env bash
# The picture and the interface at any window size, from 640 x 480 to 2560 x 1440 and full
# screen. First, paused on the options, at every size: the HP line reads "HP: 2000" beside them
# and the options show every row with its value, inside the window; the world does not run at
# all meanwhile. Then, playing, at every size again: the crosshair's ink is centred on the window
# (where the shot goes) and the letters of "HP" have the shape they have at 800 x 600.
source "$(dirname "$0")/lib.sh"

# The large windows draw a frame every few seconds on a busy machine, and each look at a 2560 x
# 1440 picture takes seconds more: the waits for what a key or a size did get long deadlines.
LONG_WAIT=$(scaled 60)
# The raccoons walk slowly, so none comes near the middle of the view while the crosshair is
# measured.
mkdir -p "$XDG_CONFIG_HOME/kelvarn"
printf '[game]\ndifficulty = easy\n' >"$XDG_CONFIG_HOME/kelvarn/config.ini"
start_display 2560x1600
make_tree
start_game
wait_window
wait_running

# hp_ratio FILE HEIGHT: height over width of the green ink of "HP" (the digits are left out).
hp_ratio() {
    convert "$1" -crop "60x70+18+$(($2 - 85))" +repage \
        -fx "(g-b>0.3 && g>0.5 && g-r>0.1) ? 1 : 0" -trim -format "%[fx:h/w]" info:
}
# ink_centre FILE W H: the middle of the white ink near the window's centre, "X Y".
ink_centre() {
    local file=$1 w=$2 h=$3
    convert "$file" -crop "40x40+$((w / 2 - 20))+$((h / 2 - 20))" +repage \
        -fx "(r>0.6 && g>0.6 && b>0.6) ? 1 : 0" "$WORK/ink.txt"
    awk -F'[,: ]+' -v ox=$((w / 2 - 20)) -v oy=$((h / 2 - 20)) '
        /^[0-9]/ { v = $4; gsub(/[()]/, "", v); if (v + 0 > 0) { n++; x += $1 + 0.5; y += $2 + 0.5 } }
        END { if (n) printf "%.2f %.2f\n", ox + x / n, oy + y / n; else print "none" }' "$WORK/ink.txt"
}
crosshair_shown() {
    screenshot "$WORK/playing.png" && (($(count_white "$WORK/playing.png" $(crosshair_box "$1" "$2")) >= 3))
}
options_rows='Volume.*Mouse sensitivity.*Invert mouse.*Field of view.*Brightness.*ll ?screen.*indow ?size.*Difficulty.*V-sy.*Frame cap.*Render scale.*Save.*Back'
options_values='0\.10.*degrees.*1\.00.*Easy.*Off'

# wait_size W H: until the window is W x H and the game has drawn at that size.
wait_size() {
    local w=$1 h=$2
    sized() { [[ "$(window_size)" == "${w}x${h}" ]]; }
    wait_until "$LONG_WAIT" sized || fail "window is $(window_size), not ${w}x${h}"
    wait_frames 2
}

# check_options W H: paused on the options in a W x H window: the HP line and every row.
check_options() {
    local w=$1 h=$2
    wait_size "$w" "$h"
    screenshot "$WORK/options-$w.png"
    local hp panel
    hp=$(hp_text "$WORK/options-$w.png" "$h")
    [[ "$hp" == "HP: 2000" ]] || fail "$w x $h: the HP line reads '$hp' beside the options"
    # Only the panel: as wide as 21 lines of its text are high, at most the window less 220.
    local font width
    font=$(awk -v h="$h" 'BEGIN { f = int(h / 32 + 0.5); print (f < 15 ? 15 : (f > 68 ? 68 : f)) }')
    width=$((font * 21 < w - 220 ? font * 21 : w - 220))
    panel=$(ocr_light "$WORK/options-$w.png" $(((w - width) / 2 - 4)) 60 $((width + 8)) $((h - 150)) 55 $((font < 20 ? 300 : 200)))
    [[ "$panel" =~ $options_rows ]] || fail "$w x $h: options read '$panel'"
    [[ "$panel" =~ $options_values ]] || fail "$w x $h: values read '$panel'"
    local size_row="indow ?size ?$w ?x ?$h"
    [[ "$panel" =~ $size_row || -n "${FULL_SCREEN:-}" ]] ||
        fail "$w x $h: the window size reads '$panel'"
    echo "$w x $h: the options read whole beside \"HP: 2000\""
}

# check_picture W H: playing in a W x H window: the crosshair's place and the shape of "HP".
check_picture() {
    local w=$1 h=$2
    wait_size "$w" "$h"
    wait_until "$LONG_WAIT" crosshair_shown "$w" "$h" || fail "$w x $h: no crosshair"
    local centre ratio
    centre=$(ink_centre "$WORK/playing.png" "$w" "$h")
    awk -v c="$centre" -v w="$w" -v h="$h" 'BEGIN { split(c, p, " ");
        exit !(p[1] - w / 2 <= 1 && w / 2 - p[1] <= 1 && p[2] - h / 2 <= 1 && h / 2 - p[2] <= 1) }' ||
        fail "$w x $h: the crosshair's ink is centred at $centre, not $((w / 2)) $((h / 2))"
    ratio=$(hp_ratio "$WORK/playing.png" "$h")
    awk -v r="$ratio" -v base="$BASE_RATIO" 'BEGIN { exit !(r / base > 0.97 && r / base < 1.03) }' ||
        fail "$w x $h: \"HP\" is $ratio high for its width, $BASE_RATIO at 800 x 600"
    echo "$w x $h: crosshair at $centre, \"HP\" $ratio high for its width"
}
# tap_seen KEY: a tap, once the picture shows what the one before did.
tap_seen() {
    screenshot "$WORK/before-tap.png"
    tap "$1"
    wait_for_change "$WORK/before-tap.png" "$LONG_WAIT" || fail "the menu did not take $1"
}

screenshot "$WORK/start.png"
BASE_RATIO=$(hp_ratio "$WORK/start.png" 600)
# The sanitizer build draws a large window a frame every few seconds: it checks two sizes and
# leaves the large ones and full screen to the normal build.
sizes=(640x480 1280x720 1920x1080 2560x1440)
[[ -n "$SLOW" ]] && sizes=(640x480 1280x720)

# Paused on the options, through every size and into full screen (six rows down, Enter).
press p
wait_green_text '^Paused$' "$(scaled 10)" 250 260 300 60 "Paused"
tap_seen Down
tap_seen Return
check_options 800 600
for size in "${sizes[@]}"; do
    xdotool windowsize "$WINDOW" "${size%x*}" "${size#*x}"
    check_options "${size%x*}" "${size#*x}"
done
if [[ -z "$SLOW" ]]; then
    for _ in 1 2 3 4 5 6; do tap_seen Down; done
    tap Return
    FULL_SCREEN=1 check_options 2560 1600
fi

# Playing, full screen first, then out of it (Enter again on the same row, while paused) and
# through the sizes back to the one the game started with.
tap p
if [[ -z "$SLOW" ]]; then
    check_picture 2560 1600
    tap p
    wait_green_text '^Paused$' "$LONG_WAIT" 1130 760 300 60 "Paused"
    tap_seen Down
    tap_seen Return
    for _ in 1 2 3 4 5 6; do tap_seen Down; done
    tap Return
    wait_size 2560 1440
    tap p
fi
for ((i = ${#sizes[@]} - 1; i >= 0; i--)); do
    size=${sizes[i]}
    xdotool windowsize "$WINDOW" "${size%x*}" "${size#*x}"
    check_picture "${size%x*}" "${size#*x}"
done
xdotool windowsize "$WINDOW" 800 600
check_picture 800 600
quit
echo "PASS"

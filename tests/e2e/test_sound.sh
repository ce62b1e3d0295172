#!/usr/bin/env bash
# The game heard through OpenAL Soft's file-writing backend, chosen in this script's
# environment only: the game plays to its default device and never asks for a file itself.
# The recording runs in real time from the moment the game opens its device, so its length at
# any moment tells where in it that moment is.
#
# Without a device the game says so once and plays on; a missing sound file is reported and
# the others play. With the recording: nothing munches
# until the first raccoon reaches its can (can 2, after about 13.5 s), then the munching is
# heard; a raccoon shot at can 2 pops within the second of the shot. The pop is the only low
# sound (below 300 Hz) here and the munching the only one between 450 and 1000 Hz.
source "$(dirname "$0")/lib.sh"

# Aiming at raccoons 41 units away wants the real build's frame rate.
if [[ -n "$SLOW" ]]; then
    echo "skipped in the sanitizer build"
    exit 77
fi

RATE=22050
RECORDING="$WORK/recording.wav"
export ALSOFT_DRIVERS=wave
export ALSOFT_CONF="$WORK/alsoft.conf"

# No file configured: the only backend allowed cannot open.
printf '[general]\ndrivers = wave\n' >"$ALSOFT_CONF"
start_display
make_tree
start_game
wait_window
wait_running
[[ "$(cat "$GAME_OUT")" == "ERROR::AUDIO: No audio device, playing without sound" ]] ||
    fail "without a device the game wrote: $(cat "$GAME_OUT")"
quit

# The same through ALSA with nothing configured, as on a machine without a sound card: the
# sound libraries' own complaints stay out of the terminal, the game's one line stays.
: >"$WORK/alsa.conf"
ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH="$WORK/alsa.conf" start_game
wait_window
wait_running
[[ "$(cat "$GAME_OUT")" == "ERROR::AUDIO: No audio device, playing without sound" ]] ||
    fail "without a sound card the game wrote: $(cat "$GAME_OUT")"
[[ ! -s "$WORK/stderr.txt" ]] || fail "without a sound card the libraries wrote: $(cat "$WORK/stderr.txt")"
quit

printf '[general]\ndrivers = wave\nchannels = stereo\nfrequency = %d\nsample-type = int16\n' \
    "$RATE" >"$ALSOFT_CONF"
printf 'hrtf = false\n[wave]\nfile = %s\n' "$RECORDING" >>"$ALSOFT_CONF"

# recorded: seconds in the recording so far (16-bit stereo after a 44-byte header).
recorded() { awk -v b="$(stat -c %s "$RECORDING")" -v r="$RATE" 'BEGIN {printf "%.3f", (b - 44) / (4 * r)}'; }
# wait_recorded SECONDS: until the recording is that long.
wait_recorded() {
    while awk -v now="$(recorded)" -v t="$1" 'BEGIN {exit !(now < t)}'; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while recording"
        sleep 0.1
    done
}
# level FROM TO FILTER...: the recording's rms level in dB from FROM to TO seconds through a
# sox filter; -200 for silence.
level() {
    local from=$1 to=$2; shift 2
    sox "$RECORDING" -n trim "$from" "=$to" "$@" stats 2>&1 |
        awk '/RMS lev dB/ {print ($4 == "-inf" ? -200 : $4)}'
}
low() { level "$1" "$2" sinc -300; }
munch_band() { level "$1" "$2" sinc 450-1000; }
# louder A B DB: A is at least DB above B.
louder() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN {exit !(a >= b + d)}'; }

# calc EXPRESSION: arithmetic on seconds.
calc() { awk "BEGIN {printf \"%.3f\", $1}"; }

rm -rf "$WORK/game"
make_tree
# A missing sound is reported and skipped; the crate stays put here, so nothing needs it.
rm "$WORK/game/assets/sounds/scrape.wav"
start_game
wait_window
# The device opens at the end of start-up, and the game's clock starts with its first frame,
# which the first frame rate in the title follows by a second: the first raccoon starts eating
# at can 2 (40.5 units at 3 a second) 13.5 s after that frame, wherever that falls in the
# recording.
wait_title '^Kelvarn \[[0-9]+(\.[0-9]+)? FPS\]$' "$(scaled 20)"
first_frame=$(calc "$(recorded) - 1")
wait_running
[[ "$(cat "$GAME_OUT")" == "ERROR::AUDIO: Failed to load sound ../assets/sounds/scrape.wav" ]] ||
    fail "with scrape.wav missing the game wrote: $(cat "$GAME_OUT")"
arrival=$(calc "$first_frame + 13.5")
quiet_from=0.3
quiet_to=$(calc "$arrival - 1.5")
awk -v a="$quiet_from" -v b="$quiet_to" 'BEGIN {exit !(b - a >= 2)}' ||
    fail "start-up took too long to hear the raccoons walk (arrival at $arrival s of the recording)"

turn 3 0  # the first mouse event only sets the reference point
# Look at can 2's feeding spot, (12, 0.5, 10.5), from the start (-28, 3, 0): 14.7 degrees right
# of +x, 3.5 degrees down. Turning makes no sound.
turn 1047 35
wait_recorded "$(calc "$arrival + 4")"

# A shot into the sky zaps but pops nothing.
turn 0 -300
miss=$(recorded)
xdotool mousedown 1
sleep 0.6
xdotool mouseup 1
turn 0 300
# The pack has queued at the can and stands still: sweep the crosshair over it.
wait_recorded "$(calc "$arrival + 7")"
shot=$(recorded)
xdotool mousedown 1
turn -20 0
for _ in 1 2 3 4; do turn 10 0; done
turn -20 0
xdotool mouseup 1
wait_recorded "$(calc "$shot + 1.5")"
quit

[[ -s "$RECORDING" ]] || fail "nothing was recorded"
walking=$(munch_band "$quiet_from" "$quiet_to")
eating=$(munch_band "$(calc "$arrival + 1")" "$(calc "$arrival + 3.8")")
missed=$(low "$miss" "$(calc "$miss + 1")")
before=$(low "$(calc "$shot - 1.5")" "$(calc "$shot - 0.2")")
after=$(low "$shot" "$(calc "$shot + 1")")
echo "munching band: $walking dB while they walk (to $quiet_to s), $eating dB at the can (from $arrival s)"
echo "low band: $missed dB for the miss, $before dB before the hit, $after dB in its second"
louder "$eating" "$walking" 10 || fail "no munching heard at the can ($walking dB before, $eating dB after)"
louder "$after" "$before" 10 || fail "no pop within a second of the shot ($before dB before, $after dB after)"
louder "$after" "$missed" 10 || fail "the miss sounds like a pop ($missed dB, the hit $after dB)"
echo "PASS"

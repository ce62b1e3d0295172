#!/usr/bin/env bash
# Pause: once the raccoons are draining the cans, P freezes the game ("Paused" in the middle, the
# hit points stay put while frames go on being drawn), and P again lets it go on (the hit points
# fall again).
source "$(dirname "$0")/lib.sh"

launch
# The second pack reaches its can after about 14 s.
deadline=$((SECONDS + $(scaled 40)))
while [[ "$(hp_now)" == "HP: 2000" ]]; do
    ((SECONDS < deadline)) || fail "the cans were never drained"
    sleep 0.5
done

press p
wait_green_text '^Paused$' "$(scaled 10)" 250 260 300 60 "Paused"
first=$(hp_text "$WORK/wait.png" 600)
[[ "$first" =~ ^HP:\ [0-9]+$ ]] || fail "HP line reads '$first'"
# Over ten frames, and more than a second, a running game would take hit points from the can
# being eaten.
wait_frames 10
second=$(hp_now)
[[ "$second" == "$first" ]] || fail "the hit points moved while paused: '$first', then '$second'"

press p
third=$first
fallen() {
    third=$(hp_now)
    [[ "$third" =~ ^HP:\ [0-9]+$ ]] && ((${third#HP: } < ${first#HP: }))
}
wait_until "$(scaled 10)" fallen || fail "the game did not go on after the pause: '$first', then '$third'"
screenshot "$WORK/resumed.png"
[[ "$(ocr_green "$WORK/resumed.png" 250 260 300 60 "Paused")" != "Paused" ]] || fail "'Paused' is still shown"

quit
echo "PASS"

#!/usr/bin/env bash
# Pause: once the raccoons are draining the cans, P freezes the game ("Paused" in the middle, the
# hit points stay put), and P again lets it go on (the hit points fall again).
source "$(dirname "$0")/lib.sh"

launch
# The second pack reaches its can after about 14 s.
deadline=$((SECONDS + $(scaled 40)))
while [[ "$(hp_now)" == "HP: 2000" ]]; do
    ((SECONDS < deadline)) || fail "the cans were never drained"
    sleep 0.5
done

press p
sleep 0.5
screenshot "$WORK/paused.png"
paused=$(ocr_green "$WORK/paused.png" 250 260 300 60 "Paused")
[[ "$paused" == "Paused" ]] || fail "'Paused' is not shown in the middle (read '$paused')"
first=$(hp_text "$WORK/paused.png" 600)
[[ "$first" =~ ^HP:\ [0-9]+$ ]] || fail "HP line reads '$first'"
sleep 2
second=$(hp_now)
[[ "$second" == "$first" ]] || fail "the hit points moved while paused: '$first', then '$second'"

press p
sleep 2
third=$(hp_now)
[[ "$third" =~ ^HP:\ [0-9]+$ && "$third" != "$first" ]] ||
    fail "the game did not go on after the pause: '$first', then '$third'"
screenshot "$WORK/resumed.png"
[[ "$(ocr_green "$WORK/resumed.png" 250 260 300 60 "Paused")" != "Paused" ]] || fail "'Paused' is still shown"

quit
echo "PASS"

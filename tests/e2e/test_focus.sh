#!/usr/bin/env bash
# A game left for another window pauses: once the raccoons are draining the cans, a second
# client's window takes the focus, "Paused" shows and the hit points stop falling; the game
# stays paused when its window has the focus again, until the player resumes it.
source "$(dirname "$0")/lib.sh"

launch
deadline=$((SECONDS + $(scaled 40)))
while [[ "$(hp_now)" == "HP: 2000" ]]; do
    ((SECONDS < deadline)) || fail "the cans were never drained"
    sleep 0.5
done

xmessage -geometry 300x100+900+100 "another program" &
OTHER_PID=$!
other=""
for _ in $(seq 1 100); do
    other=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n 1 || true)
    [[ -n "$other" ]] && break
    sleep 0.1
done
[[ -n "$other" ]] || fail "the other window did not open"
xdotool windowfocus "$other"
wait_green_text '^Paused$' "$(scaled 10)" 250 260 300 60 "Paused"
first=$(hp_now)
sleep 2
second=$(hp_now)
[[ "$first" =~ ^HP:\ [0-9]+$ && "$second" == "$first" ]] ||
    fail "the hit points moved while another window had the focus: '$first', then '$second'"

focus
sleep 1
screenshot "$WORK/back.png"
[[ "$(ocr_green "$WORK/back.png" 250 260 300 60 "Paused")" == "Paused" ]] ||
    fail "the game resumed by itself"
[[ "$(hp_now)" == "$first" ]] || fail "the hit points moved after the focus came back"
kill "$OTHER_PID" 2>/dev/null || true
wait "$OTHER_PID" 2>/dev/null || true
quit
echo "PASS"

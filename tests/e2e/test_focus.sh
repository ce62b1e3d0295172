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

# A second client's window; started again when the busy X server refused it its connection.
other=""
other_open_or_ended() {
    other=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n 1 || true)
    [[ -n "$other" ]] || ! kill -0 "$OTHER_PID" 2>/dev/null
}
for attempt in 1 2 3; do
    xmessage -geometry 300x100+900+100 "another program" 2>"$WORK/xmessage.txt" &
    OTHER_PID=$!
    wait_until 10 other_open_or_ended || fail "the other window did not open"
    [[ -n "$other" ]] && break
    grep -Eqi "$X_REFUSED" "$WORK/xmessage.txt" || break
    echo "note: the X server refused the other window (attempt $attempt)"
done
[[ -n "$other" ]] || fail "the other window did not open: $(cat "$WORK/xmessage.txt")"
# The focus can only go to a window the server shows; a focus asked of one still being mapped
# is refused, so it is asked again until the server says the other window has it.
other_viewable() { xwininfo -id "$other" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_until "$(scaled 10)" other_viewable || fail "the other window was never shown"
other_focused() {
    xdotool windowfocus "$other" 2>/dev/null || true
    [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$other" ]]
}
wait_until "$(scaled 10)" other_focused || fail "the other window never took the focus"
wait_green_text '^Paused$' "$(scaled 10)" 250 260 300 60 "Paused"
first=$(hp_text "$WORK/wait.png" 600)
# Over ten frames, and more than a second, a running game would take hit points from the can
# being eaten.
wait_frames 10
second=$(hp_now)
[[ "$first" =~ ^HP:\ [0-9]+$ && "$second" == "$first" ]] ||
    fail "the hit points moved while another window had the focus: '$first', then '$second'"

focus
wait_frames 10
screenshot "$WORK/back.png"
[[ "$(ocr_green "$WORK/back.png" 250 260 300 60 "Paused")" == "Paused" ]] ||
    fail "the game resumed by itself"
[[ "$(hp_text "$WORK/back.png" 600)" == "$first" ]] || fail "the hit points moved after the focus came back"
kill "$OTHER_PID" 2>/dev/null || true
wait "$OTHER_PID" 2>/dev/null || true
quit
echo "PASS"

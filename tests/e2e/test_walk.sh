#!/usr/bin/env bash
# Walking: holding W moves the view, and walking into the crate sets it sliding on its own.
source "$(dirname "$0")/lib.sh"

launch
turn 3 0  # the first mouse event only sets the reference point
sleep 0.3

screenshot "$WORK/still1.png"
sleep 0.7
screenshot "$WORK/still2.png"
still=$(difference "$WORK/still1.png" "$WORK/still2.png")
key_down w
sleep 1
key_up w
sleep 0.3
screenshot "$WORK/walked.png"
walked=$(difference "$WORK/still2.png" "$WORK/walked.png")
awk -v s="$still" -v w="$walked" 'BEGIN {exit !(s < 0.01 && w > 0.05)}' ||
    fail "view change standing still $still, after walking $walked"

# Face the crate, which stands 10 units behind the start, and walk into it. Once the player
# stops, whatever still changes on screen is the crate sliding away. The push is kept short: a
# crate let go at walking speed slides on for about 15 units, and at a full frame rate a long
# push sends it into the building across the street before the pictures are taken. Slow builds
# run the physics in slow motion (one step a frame) and need the longer walk to reach it.
turn 1800 0
sleep 0.3
key_down w
sleep "$([[ -n "$SLOW" ]] && echo 3.5 || echo 2.9)"
key_up w
# The pushed crate slides on for a few seconds, slower still when frames are long (one physics
# step a frame): any clear change between two pictures a moment apart is it moving.
sliding=0
for i in $(seq 1 8); do
    screenshot "$WORK/pushed$i.png"
    if ((i > 1)); then
        change=$(difference "$WORK/pushed$((i - 1)).png" "$WORK/pushed$i.png")
        sliding=$(awk -v a="$sliding" -v b="$change" 'BEGIN {print (b > a) ? b : a}')
    fi
    sleep 0.25
done
awk -v s="$still" -v m="$sliding" 'BEGIN {exit !(m > 0.002 && m > 5 * s)}' ||
    fail "nothing moves after the push ($sliding of the picture changed, $still standing still)"

quit
echo "PASS still=$still walked=$walked sliding=$sliding"

#!/usr/bin/env bash
# Walking: holding W moves the view, and walking into the crate sets it sliding on its own.
source "$(dirname "$0")/lib.sh"

launch
turn 3 0  # the first mouse event only sets the reference point

# Standing still, nothing changes over the frames drawn.
wait_frames 2
screenshot "$WORK/still1.png"
wait_frames 2
screenshot "$WORK/still2.png"
still=$(difference "$WORK/still1.png" "$WORK/still2.png")
awk -v s="$still" 'BEGIN {exit !(s < 0.01)}' || fail "the view changes standing still ($still)"

# W held down moves the view: a short step at a time, until it has. Steps keep the walk short
# however long the pictures take: further on, the first pack would cross the view.
walked=0
moved_on() {
    xdotool keydown w sleep 0.3 keyup w
    screenshot "$WORK/walked.png"
    walked=$(difference "$WORK/still2.png" "$WORK/walked.png")
    awk -v w="$walked" 'BEGIN {exit !(w > 0.05)}'
}
wait_until "$(scaled 10)" moved_on || fail "the view did not change while walking ($walked)"

# Face the crate, which stands 10 units behind the start, and walk at it a short step at a time.
# Once the player stands, the street above the horizon stays put; the crate sliding away on its
# own changes a clear part of the picture below it, far more than a crate pressed against a wall
# settles by. The steps keep each push short: the building across the street is only a few units
# behind the crate. The boxes leave out the controls hint, the end message and the HP line,
# which may change meanwhile.
turn 1800 0
street_box="300 0 500 250"
crate_box="240 370 560 230"
sliding=0
steps=0
step_and_look() {
    local i street
    steps=$((steps + 1))
    xdotool keydown w sleep 0.3 keyup w
    # Taken in a row first, as plain pixels, compared after: a short slide is over within a
    # second.
    for i in 0 1 2 3 4; do screenshot "$WORK/after$i.ppm"; done
    # The first pictures may still show the step; from the first with the street as in the last
    # one, the player stands.
    for i in 0 1 2 3; do
        # shellcheck disable=SC2086
        street=$(changed_pixels "$WORK/after$i.ppm" "$WORK/after4.ppm" $street_box)
        if ((street == 0)); then
            # shellcheck disable=SC2086
            sliding=$(changed_pixels "$WORK/after$i.ppm" "$WORK/after4.ppm" $crate_box)
            ((sliding > 5000))
            return
        fi
    done
    return 1
}
wait_until "$(scaled 90)" step_and_look ||
    fail "the crate never slid on after the player stopped ($steps steps)"

quit
echo "PASS still=$still walked=$walked sliding=$sliding steps=$steps"

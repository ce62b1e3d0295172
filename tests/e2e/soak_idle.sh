#!/usr/bin/env bash
# Soak, for the sanitizer build: the game idles for three minutes (the loss comes and goes on
# the way) while its resident memory is sampled; once the end screen has been drawn for the first
# time it must not grow by more than a few megabytes, and LeakSanitizer must find nothing when it
# ends. The first end screen is a one-off: the renderer compiles code for its text and panel, and
# the sanitizer keeps what that freed, a step of some megabytes that a leak would not stop at.
source "$(dirname "$0")/lib.sh"

SOAK_SECONDS=${SOAK_SECONDS:-180}
MAX_GROWTH_KB=6144

# Freed blocks wait in AddressSanitizer's quarantine before reuse; keep it small so that what
# the sampling sees is the game's own memory, not the quarantine filling up.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:quarantine_size_mb=4"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status"; }

lost() { shows_green_text '^You lost! All your base are belong to us!$' $(end_message_box 800 600); }

launch
sleep 10
start=$(rss_kb)
first=$start
samples="$start"
ended=""
end=$((SECONDS + SOAK_SECONDS - 10))
while ((SECONDS < end)); do
    sleep 10
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the soak"
    now=$(rss_kb)
    samples="$samples $now"
    # The sample after the end screen was first seen is the one the rest is measured from.
    if [[ -z "$ended" ]] && lost; then
        ended=yes
        first=$now
        peak=$now
    fi
    [[ -n "$ended" ]] && ((now > peak)) && peak=$now
done
[[ -n "$ended" ]] || fail "the idle game was never lost"
last=$(rss_kb)
echo "resident memory (KB) every 10 s from the 10th second: $samples"
echo "growth over the whole soak: $((last - start)) KB; after the first end screen: $((last - first)) KB (peak $((peak - first)) KB)"
((last - first <= MAX_GROWTH_KB)) || fail "resident memory grew by $((last - first)) KB"
wait_title 'FPS' 5

press Escape
wait_exit 30
[[ "$STATUS" == 0 ]] || { cat "$WORK/stderr.txt"; fail "exit status $STATUS (a leak report ends with 23)"; }
echo "PASS"

#!/usr/bin/env bash
# Soak, for the sanitizer build: the game idles for three minutes (the loss comes and goes on
# the way) while its resident memory is sampled; after the first ten seconds it must not grow
# by more than a few megabytes, and LeakSanitizer must find nothing when it ends.
source "$(dirname "$0")/lib.sh"

SOAK_SECONDS=${SOAK_SECONDS:-180}
MAX_GROWTH_KB=6144

# Freed blocks wait in AddressSanitizer's quarantine before reuse; keep it small so that what
# the sampling sees is the game's own memory, not the quarantine filling up.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:quarantine_size_mb=4"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status"; }

launch
sleep 10
first=$(rss_kb)
peak=$first
samples="$first"
end=$((SECONDS + SOAK_SECONDS - 10))
while ((SECONDS < end)); do
    sleep 10
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the soak"
    now=$(rss_kb)
    samples="$samples $now"
    ((now > peak)) && peak=$now
done
last=$(rss_kb)
echo "resident memory (KB) every 10 s from the 10th second: $samples"
echo "growth after the first 10 s: $((last - first)) KB (peak $((peak - first)) KB)"
((last - first <= MAX_GROWTH_KB)) || fail "resident memory grew by $((last - first)) KB"
wait_title 'FPS' 5

press Escape
wait_exit 30
[[ "$STATUS" == 0 ]] || { cat "$WORK/stderr.txt"; fail "exit status $STATUS (a leak report ends with 23)"; }
echo "PASS"

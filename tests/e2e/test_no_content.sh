#!/usr/bin/env bash
# Started from a folder with no content beside it, the game says so in one line, naming where it
# looked and how it is meant to be started, and ends with status 1.
source "$(dirname "$0")/lib.sh"

start_display
mkdir -p "$WORK/elsewhere/build"
GAME_DIR="$WORK/elsewhere/build"
start_game
wait_exit 20
[[ "$STATUS" == 1 ]] || fail "exit status $STATUS, expected 1"
expected="ERROR: Content folder '../assets/' not found from '$GAME_DIR'. Start the game inside \
its build folder (cd build && ./kelvarn), or installed, with 'kelvarn'."
[[ "$(cat "$GAME_OUT")" == "$expected" ]] || fail "expected only: $expected"
echo "PASS"

#!/usr/bin/env bash
# Broken content in a copy of the assets: fatal faults print their exact line and end with
# status 1 at once (nobody is at a terminal, so nothing waits for a key); a missing font or sky
# image is reported and the game plays on.
source "$(dirname "$0")/lib.sh"

start_display

# expect_fatal NAME LINE_REGEX: the game in the current tree must end with 1 and that line.
expect_fatal() {
    local name=$1 regex=$2
    start_game
    wait_exit 20
    [[ "$STATUS" == 1 ]] || fail "$name: exit status $STATUS, expected 1"
    grep -Eq "$regex" "$GAME_OUT" || fail "$name: no line matching /$regex/"
    rm -rf "$WORK/game"
}

make_tree
rm "$WORK/game/assets/shaders/celShader.frag"
expect_fatal "missing shader" '^ERROR: Failed to open shader file\.\./assets/shaders/celShader\.frag$'

make_tree
echo "this is not GLSL" >>"$WORK/game/assets/shaders/skyboxShader.vert"
expect_fatal "broken shader" '^ERROR: Failed to compile vertex shader$'

make_tree
rm "$WORK/game/assets/models/crate/crate.obj"
expect_fatal "missing model" '^ERROR: ERROR::ASSIMP:: .*\.\./assets/models/crate/crate\.obj'

make_tree
texture=$(awk '/map_Kd/ {print $2; exit}' "$WORK/game/assets/models/trashcan/trashcan.mtl")
rm "$WORK/game/assets/models/trashcan/$texture"
expect_fatal "missing texture" \
    "^ERROR: Texture failed to load at path: \.\./assets/models/trashcan/${texture//./\\.}$"

# expect_running NAME LINE: the game reports LINE, keeps running with its title updating, and
# ends with 0 on Escape.
expect_running() {
    local name=$1 line=$2
    start_game
    wait_window
    wait_running
    grep -qxF "$line" "$GAME_OUT" || fail "$name: line '$line' not written"
    screenshot "$WORK/$name.png"
    press Escape
    wait_exit 5
    [[ "$STATUS" == 0 ]] || fail "$name: exit status $STATUS"
}

make_tree
rm "$WORK/game/assets/fonts/arial.ttf"
expect_running font "ERROR::FREETYPE: Failed to load font"
hp=$(hp_text "$WORK/font.png" 600)
[[ -z "$hp" ]] || fail "text drawn without a font: '$hp'"
rm -rf "$WORK/game"

make_tree
rm "$WORK/game/assets/models/skybox/right.jpg"
expect_running sky "Cubemap texture failed to load at path: ../assets/models/skybox/right.jpg"
echo "PASS"

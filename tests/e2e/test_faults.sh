#!/usr/bin/env bash
# Broken content in a copy of the assets: fatal faults print their exact line and end with
# status 1 at once (nobody is at a terminal, so nothing waits for a key); a broken sky image, a
# one-pose raccoon or a missing material library is reported and the game plays on with a
# picture that is still whole. A broken font has its own scenario, test_font.sh.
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
rm "$WORK/game/assets/shaders/celShader.frag"
mkdir "$WORK/game/assets/shaders/celShader.frag"
expect_fatal "shader folder" '^ERROR: Failed to open shader file\.\./assets/shaders/celShader\.frag$'

make_tree
echo "this is not GLSL" >>"$WORK/game/assets/shaders/skyboxShader.vert"
expect_fatal "broken shader" '^ERROR: Failed to compile vertex shader$'
grep -qx "ERROR: Shader failed to compile at path: ../assets/shaders/skyboxShader.vert" "$GAME_OUT" ||
    fail "broken shader: its path is not named"

make_tree
rm "$WORK/game/assets/models/crate/crate.obj"
expect_fatal "missing model" '^ERROR: ERROR::ASSIMP:: .*\.\./assets/models/crate/crate\.obj'
grep -qx "ERROR: Model failed to load at path: ../assets/models/crate/crate.obj" "$GAME_OUT" ||
    fail "missing model: its path is not named"

make_tree
# The crate cut to half its bytes keeps its vertices but loses every face.
crate="$WORK/game/assets/models/crate/crate.obj"
head -c $(($(stat -c %s "$crate") / 2)) "$crate" >"$WORK/cut.obj"
mv "$WORK/cut.obj" "$crate"
expect_fatal "cut model" '^ERROR: Model has no triangles at path: \.\./assets/models/crate/crate\.obj$'

make_tree
texture=$(awk '/map_Kd/ {print $2; exit}' "$WORK/game/assets/models/trashcan/trashcan.mtl")
rm "$WORK/game/assets/models/trashcan/$texture"
expect_fatal "missing texture" \
    "^ERROR: Texture failed to load at path: \.\./assets/models/trashcan/${texture//./\\.}$"

# expect_running NAME LINE [VIEW]: the game reports LINE, keeps running with its title updating,
# shows a whole picture (after turning with the function VIEW, if given; screenshot in
# $WORK/NAME.png) and ends with 0 on Escape.
expect_running() {
    local name=$1 line=$2 view=${3:-}
    start_game
    wait_window
    wait_running
    grep -qxF "$line" "$GAME_OUT" || fail "$name: line '$line' not written"
    if [[ -n "$view" ]]; then "$view"; fi
    screenshot "$WORK/$name.png"
    press Escape
    wait_exit "$(scaled 10)"
    [[ "$STATUS" == 0 ]] || fail "$name: exit status $STATUS"
    # A broken picture is black or one flat colour.
    local count
    count=$(colours "$WORK/$name.png")
    ((count > ${MIN_COLOURS:-1000})) || fail "$name: a picture of $count colours"
}

# mean_rgb FILE X Y W H: the mean colour of a region, as three numbers 0..255.
mean_rgb() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage \
        -format "%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]\n" info:
}

# The first mouse event only sets the reference point; then half a turn faces the crate, 10
# units behind the start, or a look almost straight up shows the top of the sky; the picture is
# taken once frames have been drawn since.
face_crate() {
    turn 3 0
    turn 1800 0
    wait_frames 2
}
look_up() {
    turn 3 0
    turn 0 -850
    wait_frames 2
}

make_tree
rm "$WORK/game/assets/models/skybox/right.jpg"
expect_running sky "Cubemap texture failed to load at path: ../assets/models/skybox/right.jpg"
rm -rf "$WORK/game"

# Only the first pose left: the raccoons stand still in it.
make_tree
raccoon="$WORK/game/assets/models/raccoon/racoon_moved.obj"
awk '/^o / && ++objects == 2 {exit} {print}' "$raccoon" >"$WORK/one_pose.obj"
mv "$WORK/one_pose.obj" "$raccoon"
expect_running one-pose \
    "ERROR: Second keyframe pose missing at path: ../assets/models/raccoon/racoon_moved.obj"
rm -rf "$WORK/game"

# Without its material library the crate is plain light grey: not its wood, and not whatever
# texture the draw before it left bound.
make_tree
rm "$WORK/game/assets/models/crate/crate.mtl"
expect_running no-material \
    "ERROR: Material library failed to load at path: ../assets/models/crate/crate.mtl" face_crate
read -r r g b < <(mean_rgb "$WORK/no-material.png" 350 420 100 90)
crate_rgb="$r $g $b"
near() { (($1 - $2 <= 8 && $2 - $1 <= 8)); }
near "$r" "$g" && near "$g" "$b" && near "$r" "$b" && ((r >= 100 && r <= 230)) ||
    fail "the crate is not plain grey: mean colour $r $g $b"
rm -rf "$WORK/game"

# An empty library is as good as none: named, and the street plays on in plain grey (fewer
# colours than the painted street, but a whole picture).
make_tree
: >"$WORK/game/assets/models/scene/street_scene_small.mtl"
MIN_COLOURS=300 expect_running empty-street-material \
    "ERROR: Material library failed to load at path: ../assets/models/scene/street_scene_small.mtl"
rm -rf "$WORK/game"

# A sound cut to half its bytes is left out rather than played at half its length.
make_tree
munch="$WORK/game/assets/sounds/munch.wav"
head -c $(($(stat -c %s "$munch") / 2)) "$munch" >"$WORK/cut.wav"
mv "$WORK/cut.wav" "$munch"
expect_running cut-sound "ERROR::AUDIO: Failed to load sound ../assets/sounds/munch.wav"
[[ $(grep -c '^ERROR::AUDIO' "$GAME_OUT") == 1 ]] || fail "cut sound: other sounds reported too"
rm -rf "$WORK/game"

# A sky face of half the size of the others is scaled to theirs; the sky stays whole.
make_tree
top="$WORK/game/assets/models/skybox/top.jpg"
size=$(identify -format '%w' "$top")
convert "$top" -resize "$((size / 2))x$((size / 2))" "$top"
expect_running odd-sky-face \
    "ERROR: Cubemap texture is $((size / 2))x$((size / 2)), resized to ${size}x${size} at path: ../assets/models/skybox/top.jpg" \
    look_up
read -r r g b < <(mean_rgb "$WORK/odd-sky-face.png" 300 200 200 200)
((b > 120 && b > r)) || fail "no sky overhead: mean colour $r $g $b"
echo "PASS crate=($crate_rgb) sky=($r $g $b)"

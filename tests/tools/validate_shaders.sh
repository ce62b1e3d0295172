#!/usr/bin/env bash
# Every shader of the game must pass the reference GLSL compiler, not only the driver the tests
# run on: Mesa accepts some code that other drivers reject.
set -euo pipefail
SHADERS="$1/assets/shaders"
command -v glslangValidator >/dev/null || { echo "FAIL: glslangValidator is missing"; exit 1; }
status=0
count=0
for shader in "$SHADERS"/*.vert "$SHADERS"/*.frag; do
    [[ -e "$shader" ]] || continue
    count=$((count + 1))
    if ! log=$(glslangValidator "$shader" 2>&1); then
        echo "FAIL: $shader"
        echo "$log"
        status=1
    fi
done
((count > 0)) || { echo "FAIL: no shaders under $SHADERS"; exit 1; }
((status == 0)) && echo "PASS: $count shaders"
exit $status

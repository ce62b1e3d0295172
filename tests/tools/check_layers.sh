#!/usr/bin/env bash
# The lower layers keep to themselves (CONVENTIONS.md, Layout): render, physics and audio never
# include game or app, physics never includes render, audio never includes render or physics,
# input (the devices behind the actions) includes none of them.
# Every include that crosses a line is named with its file and line.
set -euo pipefail
ROOT="$1"
status=0
count=0

# check LAYER FORBIDDEN...: every source file under src/LAYER against the listed layers.
check() {
    local layer="$1"
    shift
    local forbidden names="$*"
    forbidden=$(IFS='|'; echo "$*")
    local file
    while IFS= read -r -d '' file; do
        count=$((count + 1))
        local hits
        if hits=$(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($forbidden)/" "$file"); then
            while IFS= read -r hit; do
                local line="${hit#*:}"
                echo "FAIL: ${file#"$ROOT"/}:${hit%%:*}: ${line#"${line%%[![:space:]]*}"}" \
                    "($layer never includes ${names// /, })"
            done <<<"$hits"
            status=1
        fi
    done < <(find "$ROOT/src/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
}

check render game app
check physics game app render
check audio game app render physics
check input game app render physics audio

((count > 0)) || { echo "FAIL: no sources under $ROOT/src"; exit 1; }
((status == 0)) && echo "PASS: $count files keep to their layers"
exit $status

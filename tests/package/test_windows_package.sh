#!/usr/bin/env bash
# The Windows package as a player gets it, under Wine: the zip unpacked into a folder of its own
# holds the program, its DLLs, its content, the README and the licences, and the game starts from
# there ("HP: 2000" on screen, Escape ends it with status 0); the installer installs silently,
# with a Start menu entry and an uninstaller, the installed game starts the same way, and the
# uninstaller takes it away again.
# Usage: test_windows_package.sh BUILD SOURCE_DIR, inside scripts/with-wine BUILD.
build=$(readlink -f "$1")
[[ -n "${WINEPREFIX:-}" ]] || { echo "run inside scripts/with-wine $1"; exit 2; }
source "$(dirname "$0")/../e2e/lib.sh" "$build/kelvarn.exe" "$2"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="$build/kelvarn-$version-windows-x64.zip"
installer="$build/kelvarn-$version-windows-x64.exe"
[[ -f "$zip" && -f "$installer" ]] || fail "no package in $build: run make windows-package"

# play FOLDER: starts FOLDER/kelvarn.exe from another folder, reads the HP line under the start
# card (where the street stands still, however slowly the machine draws), quits.
play() {
    local folder=$1
    printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$folder/kelvarn.exe" >"$WORK/kelvarn"
    chmod +x "$WORK/kelvarn"
    KELVARN_BIN="$WORK/kelvarn"
    mkdir -p "$WORK/elsewhere"
    GAME_DIR="$WORK/elsewhere"
    GAME_ARGS=()
    start_game
    wait_window "$(scaled 60)"
    wait_title '^Kelvarn \[[0-9]+(\.[0-9]+)? FPS\]$' "$(scaled 30)"
    wait_until "$(scaled 30)" picture_shown || fail "no picture in the window of $folder"
    focus
    wait_green_text '^HP: 2000$' "$(scaled 20)" $(hp_box 600) "HP: 0123456789"
    quit "$(scaled 20)"
    echo "played $folder/kelvarn.exe"
}

start_display

# The zip, unpacked where nothing of the build is.
unzip -q "$zip" -d "$WORK/unzipped"
folder="$WORK/unzipped/kelvarn-$version-windows-x64"
for file in kelvarn.exe OpenAL32.dll libsndfile-1.dll README.txt assets/config.ini \
    assets/fonts/arial.ttf assets/shaders/celShader.frag licences/kelvarn.txt \
    licences/openal-soft/COPYING licences/libsndfile/copyright licences/freetype/copyright; do
    [[ -f "$folder/$file" ]] || fail "the zip has no $file"
done
# Nothing but Windows' own DLLs and the two beside it: no compiler runtime is needed.
imports=$(x86_64-w64-mingw32-objdump -p "$folder/kelvarn.exe" | sed -n 's/^\tDLL Name: //p' | sort -u)
for dll in $imports; do
    case "${dll,,}" in
    openal32.dll | libsndfile-1.dll | kernel32.dll | user32.dll | gdi32.dll | shell32.dll | \
        opengl32.dll | winmm.dll | msvcrt.dll | advapi32.dll | ole32.dll | api-ms-win-*) ;;
    *) fail "kelvarn.exe needs $dll, which the package does not hold" ;;
    esac
done
play "$folder"

# The installer, silently, into the 64-bit Program Files.
wine "$installer" /S
program_files=$(winepath -u "$(wine cmd /c echo %ProgramW6432% | tr -d '\r')")
installed="$program_files/Kelvarn"
[[ -f "$installed/kelvarn.exe" && -f "$installed/assets/config.ini" ]] ||
    fail "nothing installed in $installed"
[[ -f "$installed/Uninstall.exe" ]] || fail "no uninstaller in $installed"
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Kelvarn.lnk' | head -n 1)
[[ -n "$shortcut" ]] || fail "no Start menu entry"
echo "Start menu entry: ${shortcut#"$WINEPREFIX/"}"
play "$installed"

wine "$installed/Uninstall.exe" /S
# The uninstaller copies itself away and runs from there, so it goes on after this returns:
# wait for the program and then the Start menu entry to go.
gone() { [[ ! -e "$1" ]]; }
wait_until 60 gone "$installed/kelvarn.exe" || fail "the uninstaller left $installed/kelvarn.exe"
wait_until 30 gone "$shortcut" || fail "the uninstaller left the Start menu entry"
echo "PASS"

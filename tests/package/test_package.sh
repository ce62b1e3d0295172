#!/usr/bin/env bash
# The Debian package as a player meets it: installed with apt, started by name from the root
# folder with a home of its own, the player's settings file read over the shipped one, then
# removed without a trace. Installs system-wide, so it runs as root or through sudo.
# Usage: test_package.sh BUILD_DIR SOURCE_DIR
build=$(readlink -f "$1")
deb=$(ls "$build"/kelvarn_*_amd64.deb 2>/dev/null | head -n 1)
source "$(dirname "$0")/../e2e/lib.sh" /usr/games/kelvarn "$2"

[[ -n "$deb" ]] || fail "no package in $build: run make package"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
as_root() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "$@"; }

echo "installing $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
as_root apt-get install -y -qq "$deb" >"$WORK/apt.txt" 2>&1 || { cat "$WORK/apt.txt"; fail "apt-get install"; }
trap 'as_root apt-get purge -y -qq kelvarn >/dev/null 2>&1 || true; cleanup' EXIT

dpkg -L kelvarn | sort >"$WORK/files.txt"
app=/usr/share/applications/io.github.kelvarn.Kelvarn.desktop
metainfo=/usr/share/metainfo/io.github.kelvarn.Kelvarn.metainfo.xml
icons=(/usr/share/icons/hicolor/scalable/apps/kelvarn.svg)
for size in 16 32 48 64 128 256; do icons+=("/usr/share/icons/hicolor/${size}x${size}/apps/kelvarn.png"); done
for path in /usr/games/kelvarn /usr/lib/games/kelvarn/kelvarn \
    /usr/share/games/kelvarn/assets/config.ini /usr/share/games/kelvarn/assets/shaders \
    /usr/share/games/kelvarn/assets/fonts/arial.ttf "$app" "$metainfo" "${icons[@]}" \
    /usr/share/man/man6/kelvarn.6.gz /usr/share/doc/kelvarn/copyright; do
    grep -qx "$path" "$WORK/files.txt" || fail "the package does not hold $path"
    [[ -e "$path" ]] || fail "$path is listed but not on disk (a dangling link?)"
done

# What software centres and menus read, checked offline: a package build has no network.
desktop-file-validate "$app" >"$WORK/desktop.txt" 2>&1 || { cat "$WORK/desktop.txt"; fail "desktop-file-validate $app"; }
appstreamcli validate --no-net "$metainfo" >"$WORK/metainfo.txt" 2>&1 || { cat "$WORK/metainfo.txt"; fail "appstreamcli validate $metainfo"; }
# The metainfo names the installed desktop entry and icon, and the menu starts the installed game.
grep -q "<launchable type=\"desktop-id\">$(basename "$app")</launchable>" "$metainfo" || fail "the metainfo does not launch $(basename "$app")"
[[ "$(sed -n 's/^Icon=//p' "$app")" == kelvarn ]] || fail "the desktop entry's icon is not kelvarn"
[[ "$(sed -n 's/^Exec=//p' "$app")" == kelvarn ]] || fail "the menu's command is not kelvarn (/usr/games/kelvarn)"

# A player: their own empty home, no configuration folder named, started from /.
export HOME="$WORK/home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME"
PLAYER_FILE="$HOME/.config/kelvarn/config.ini"
GAME_DIR=/
start_display

start_game
wait_window
wait_running
[[ "$(window_size)" == "800x600" ]] || fail "window is $(window_size), expected 800x600"
screenshot "$WORK/start.png"
[[ "$(hp_text "$WORK/start.png" 600)" == "HP: 2000" ]] || fail "HP line reads '$(hp_text "$WORK/start.png" 600)'"
[[ ! -s "$GAME_OUT" ]] || fail "unexpected output: $(cat "$GAME_OUT")"
quit

# The player's own keys win over the shipped ones.
mkdir -p "$(dirname "$PLAYER_FILE")"
printf '; mine\n[window]\nwidth = 640\nheight = 480\n[camera]\nfov = 70\n' >"$PLAYER_FILE"
start_game
wait_window
wait_running
[[ "$(window_size)" == "640x480" ]] || fail "with the player's file the window is $(window_size)"
screenshot "$WORK/player.png"
[[ "$(hp_text "$WORK/player.png" 480)" == "HP: 2000" ]] || fail "HP line at 640 x 480 reads '$(hp_text "$WORK/player.png" 480)'"
[[ ! -s "$GAME_OUT" ]] || fail "unexpected output: $(cat "$GAME_OUT")"
quit

# A broken player's file is named, and the game plays with the shipped values.
printf '[camera]\nfov = 500\n' >"$PLAYER_FILE"
start_game
wait_window
wait_running
expected="ERROR: Invalid value for 'camera.fov' in '$PLAYER_FILE'. Using default value instead."
[[ "$(cat "$GAME_OUT")" == "$expected" ]] || fail "with a broken player's file the game wrote: $(cat "$GAME_OUT")"
[[ "$(window_size)" == "800x600" ]] || fail "window is $(window_size), expected 800x600"
screenshot "$WORK/broken.png"
[[ "$(hp_text "$WORK/broken.png" 600)" == "HP: 2000" ]] || fail "HP line reads '$(hp_text "$WORK/broken.png" 600)'"
quit

# Playing wrote nothing into the installed files.
as_root dpkg --verify kelvarn >"$WORK/verify.txt" || true
[[ ! -s "$WORK/verify.txt" ]] || fail "installed files changed: $(cat "$WORK/verify.txt")"
find /usr/lib/games/kelvarn /usr/share/games/kelvarn | sort >"$WORK/present.txt"
extra=$(comm -23 "$WORK/present.txt" "$WORK/files.txt")
[[ -z "$extra" ]] || fail "files the package does not own: $extra"

as_root apt-get purge -y -qq kelvarn >"$WORK/apt.txt" 2>&1 || { cat "$WORK/apt.txt"; fail "apt-get purge"; }
left=()
while IFS= read -r path; do
    # Folders other packages share (/usr/share, the icon theme...) stay.
    [[ -d "$path" && ! "$path" =~ kelvarn ]] && continue
    [[ -e "$path" || -L "$path" ]] && left+=("$path")
done <"$WORK/files.txt"
((${#left[@]} == 0)) || fail "left after removal: ${left[*]}"
for path in /usr/games/kelvarn /usr/share/games/kelvarn /usr/lib/games/kelvarn; do
    [[ ! -e "$path" ]] || fail "$path is still there"
done
echo "PASS: installed, played from / with the player's own settings, removed without a trace"

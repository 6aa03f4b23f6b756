#!/usr/bin/env bash
# The Windows game started under Wine on a private X display, from a folder
# named in Japanese: it finds its content there, keeps its saves there, draws
# the title (compared with the native game's) and exits 0 on Escape.
# usage: game_window.sh WINDOWS_GAME_FOLDER NATIVE_GAME BIN OUT_FOLDER
set -euo pipefail
windows="$1" native="$2" bin="$(cd "$3" && pwd)" out="$4"
. "$(dirname "$0")/wine_env.sh"
for tool in Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$out/display")"
export SDL_AUDIODRIVER=dummy

# A copy of the game: its programs, the content linked in, saves of its own.
place() {
    local folder="$1"
    mkdir -p "$folder/bin/dat"
    for part in "$bin"/*; do
        [ "$(basename "$part")" = dat ] || ln -s "$part" "$folder/bin/$(basename "$part")"
    done
}

# Runs a game until the title is up, shoots its window and presses Escape;
# prints the exit code.
run_game() {
    local name="$1" folder="$2"
    shift 2
    (cd "$folder" && exec "$@") >"$out/$name.log" 2>&1 &
    game_pid=$!
    local window=""
    for _ in $(seq 600); do
        if [ -f "$folder/bin/dat/option.dat" ]; then
            window="$(xdotool search --onlyvisible --name '^Tollavine$' 2>/dev/null | head -n 1 || true)"
            [ -n "$window" ] && break
        fi
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "$name: no window came up" >&2
        cat "$out/$name.log" >&2
        return 1
    fi
    sleep 3  # the title's fade-in
    # The window's inside, at the picture's own size (a screen with room
    # for it: no scaling), whatever frame the window has.
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -resize '1024x768!' "$out/$name.png"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --window "$window" Escape
    xdotool key Escape
    local code=0
    for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$game_pid" 2>/dev/null; then
        echo "$name: still running 20 s after Escape" >&2
        return 1
    fi
    wait "$game_pid" || code=$?
    game_pid=""
    echo "$code"
}

jp="$out/トラヴァイン水中洞窟"
place "$jp"
cp "$windows/tollavine.exe" "$windows"/*.dll "$jp/"
place "$out/native"
cp "$native" "$out/native/"

failed=0
code="$(run_game windows "$jp" "$WINE" "$jp/tollavine.exe")" || exit 1
[ "$code" = 0 ] || { echo "the Windows game exited $code on Escape" >&2; failed=1; }
code="$(run_game native "$out/native" "$out/native/$(basename "$native")")" || exit 1
[ "$code" = 0 ] || { echo "the native game exited $code on Escape" >&2; failed=1; }

# Not blank: the title has many colours.
colours="$(convert "$out/windows.png" -format '%k' info:)"
if [ "$colours" -lt 64 ]; then
    echo "the Windows title has $colours colours: blank" >&2
    failed=1
fi
# The same title as the native game's, up to a little of the animation.
rmse="$(compare -metric RMSE "$out/native.png" "$out/windows.png" "$out/difference.png" 2>&1 || true)"
share="$(echo "$rmse" | sed -n 's/.*(\(.*\)).*/\1/p')"
if ! awk -v s="$share" 'BEGIN { exit !(s != "" && s < 0.05) }'; then
    echo "the Windows title differs from the native one: RMSE $rmse (see $out/difference.png)" >&2
    failed=1
fi
# What the game wrote: in the Japanese-named folder, no CR before LF.
if [ ! -f "$jp/bin/dat/option.dat" ] || grep -rlq $'\r' "$jp/bin/dat"; then
    echo "the Windows game's saves are missing or have CR bytes" >&2
    ls -l "$jp/bin/dat" >&2
    failed=1
fi
[ "$failed" = 0 ] || exit 1
echo "title: $colours colours, RMSE against the native title $rmse; Escape exits 0"

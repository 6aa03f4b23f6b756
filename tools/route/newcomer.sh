#!/usr/bin/env bash
# Plays the adventure as a first-time player would (the autopilot's newcomer
# plan) and keeps the recording in docs/newcomer/ with screenshots of each
# map's first view and of the moment just before each exit (the
# beacon shows once the exit is within about 680 pixels across, and the exit
# takes the swimmer at 340; the pilot swims at full speed).
# Usage: tools/route/newcomer.sh [BUILD_DIR [shots]]   (default: build)
# With "shots" the kept recording is only replayed for the screenshots.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
out=docs/newcomer
mkdir -p "$out"
rm -f "$out"/*.png
if [ "${2:-}" != shots ]; then
    "$build/tollavine-autopilot" newcomer --seed 1 --out "$out/newcomer.txt" 2> "$out/newcomer.log"
fi
trace="$(mktemp)"
trap 'rm -f "$trace"' EXIT
"$build/tollavine-tool" sim --seed 1 --input "$out/newcomer.txt" --trace > "$trace"

# Trace columns: frame scene mapNumber x y oxygen light tilt facing strokeTimer
# surfaceTimer fadeCounter ... Scene 7 is play. A map left from play is an
# exit (or the carrying of event 3); the first view is taken once the fade
# of the arrival has cleared.
shots=$(awk -v lead=45 -v dir="$out" '
    NR == 1 { next }
    {
        frame = $1; scene = $2; map = $3; fade = $12
        if (lastScene == 7 && map != lastMap) {
            n++; printf "%d:%s/%02d-map%d-%s.png\n", frame - lead, dir, n, lastMap,
                        scene == 7 ? "before-exit" : "before-carried-away"
        }
        if (scene == 7) {
            if (map != playMap) { pending = 1; settled = 0; playMap = map }
            # a few frames of play once the fade has cleared
            if (pending && fade == 0 && ++settled == 3) {
                n++; printf "%d:%s/%02d-map%d-first-view.png\n", frame, dir, n, map
                pending = 0
            }
        }
        if (scene == 7) { lastPlay = frame; lastPlayMap = map }
        lastScene = scene; lastMap = map
    }
    # and the moment before the last touch, the one that ends the run
    END { printf "%d:%s/%02d-map%d-before-the-end.png\n", lastPlay - lead, dir, n + 1, lastPlayMap }' "$trace")
args=()
for s in $shots; do args+=(--shot "$s"); done
"$build/tollavine-tool" sim --seed 1 --input "$out/newcomer.txt" "${args[@]}" > /dev/null
ls "$out"

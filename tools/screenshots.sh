#!/usr/bin/env bash
# Makes the README's screenshots with the companion tool's headless runs, in
# Japanese (NAME.png) and in English (NAME-en.png), and its picture of a map.
# Usage: tools/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${1:-build}/tollavine-tool"
out=docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Title, the opening scene, then play: new game and page through the scene.
cat > "$work/newgame.txt" <<'REC'
30 -
1 z
30 -
REC
for page in 1 2 3 4; do printf '1 z\n12 -\n' >> "$work/newgame.txt"; done
cat >> "$work/newgame.txt" <<'REC'
# in play: tilt the head up a little, then two strokes
6 up
20 -
1 z
150 -
1 z
60 -
REC

# The options screen on its language row, then the pause menu's save prompt.
cat > "$work/options.txt" <<'REC'
10 -
1 down
5 -
1 down
5 -
1 z
10 -
1 up
20 -
REC
{
    printf '30 -\n1 z\n30 -\n'
    for page in 1 2 3 4; do printf '1 z\n12 -\n'; done
    printf '20 -\n1 x\n10 -\n1 z\n20 -\n'
} > "$work/pause.txt"

shots() {  # LANGUAGE SUFFIX
    "$tool" sim --lang "$1" --seed 1 --input "$work/newgame.txt" \
        --shot 25:"$out/title$2.png" --shot 45:"$out/scene$2.png" --shot 230:"$out/play$2.png" >/dev/null
    "$tool" sim --lang "$1" --seed 1 --input "$work/options.txt" --shot 50:"$out/options$2.png" >/dev/null
    "$tool" sim --lang "$1" --seed 1 --input "$work/pause.txt" --shot 160:"$out/save$2.png" >/dev/null
}
shots ja ""
shots en -en

# The gallery with some scenes seen: a save folder with those unlocked.
mkdir -p "$work/dat"
printf '\1\0\0\0\1\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0' > "$work/dat/galary.dat"
printf '\1\0\0\0\1\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >> "$work/dat/galary.dat"
cat > "$work/gallery.txt" <<'REC'
10 -
1 down
5 -
1 z
10 -
1 down
1 -
1 down
20 -
REC
"$tool" sim --seed 1 --dat "$work/dat" --input "$work/gallery.txt" --shot 45:"$out/gallery.png" >/dev/null
"$tool" sim --lang en --seed 1 --dat "$work/dat" --input "$work/gallery.txt" --shot 45:"$out/gallery-en.png" >/dev/null

# An author's view of map 2: objects labelled with their event numbers, exits
# with their direction and slot.
"$tool" map 2 --png "$out/map02.png"
echo "screenshots written to $out"

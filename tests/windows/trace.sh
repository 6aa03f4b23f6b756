#!/usr/bin/env bash
# The Windows tool replays a recording under Wine; its trace, the files the
# game writes on the way (saves, settings) and a frame's picture must be the
# native tool's: byte for byte, no CR before LF.
# usage: trace.sh NATIVE_TOOL WINDOWS_TOOL RECORDING BIN OUT_FOLDER
set -euo pipefail
native="$1" tool="$2" recording="$3" bin="$4" out="$5"
. "$(dirname "$0")/wine_env.sh"
name="$(basename "$recording" .txt)"
shot=300
for side in native windows; do
    rm -rf "$out/$name.$side.dat"
    mkdir -p "$out/$name.$side.dat"
done
"$native" sim --seed 1 --trace --input "$recording" --bin "$bin" --dat "$out/$name.native.dat" \
    --shot "$shot:$out/$name.native.png" >"$out/$name.native" </dev/null
"$WINE" "$tool" sim --seed 1 --trace --input "$recording" --bin "$bin" --dat "$out/$name.windows.dat" \
    --shot "$shot:$out/$name.windows.png" >"$out/$name.windows" </dev/null
failed=0
if grep -rlq $'\r' "$out/$name.windows" "$out/$name.windows.dat"; then
    echo "CR bytes in what the Windows tool wrote:" >&2
    grep -rl $'\r' "$out/$name.windows" "$out/$name.windows.dat" >&2
    failed=1
fi
if ! cmp "$out/$name.native" "$out/$name.windows"; then
    diff "$out/$name.native" "$out/$name.windows" | head -n 20 >&2
    failed=1
fi
if ! diff -r "$out/$name.native.dat" "$out/$name.windows.dat" >&2; then
    echo "the saves differ" >&2
    failed=1
fi
# PNG encoders differ; the pixels must not.
pixels="$(compare -metric AE "$out/$name.native.png" "$out/$name.windows.png" null: 2>&1 || true)"
if [ "$pixels" != "0" ]; then
    echo "frame $shot differs in $pixels pixels" >&2
    failed=1
fi
[ "$failed" = 0 ] || exit 1
echo "$name: $(wc -l <"$out/$name.windows") trace lines, $(ls "$out/$name.windows.dat" | wc -l) saved files and frame $shot the same on both"

#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest (the cross build's emulator).
# Now and then, on a loaded machine, Wine gives up before the program
# starts: it exits at once, non-zero, having printed nothing, where every
# test program prints its first line before anything else. Such a start is
# made once more, and said on standard error. A program that started and
# failed is never run again: its output and exit code go to ctest as they are.
# usage: wine_run.sh WINE PROGRAM [ARGUMENT...]
set -u
wine="$1"
shift
out="$(mktemp)" err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
"$wine" "$@" >"$out" 2>"$err" </dev/null &
pid=$!
# ctest's timeout stops this script; the program goes with it.
trap 'kill "$pid" 2>/dev/null; exit 143' TERM INT
wait "$pid"
code=$?
if [ "$code" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
    echo "wine_run: Wine exited with $code before $(basename "$1") printed anything; starting it once more" >&2
    rm -f "$out" "$err"
    trap - EXIT TERM INT
    exec "$wine" "$@" </dev/null
fi
cat "$out"
cat "$err" >&2
exit "$code"

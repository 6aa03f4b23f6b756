#!/usr/bin/env bash
# Sets up what the game needs (on Debian 12), builds only the game and starts
# it; its arguments go to the game (./run.sh --help, ./run.sh --lang en).
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
tollavine_install_packages
# A fresh build folder leaves the tests out; one that test.sh made keeps
# them, but only the game's own target is built here.
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DTOLLAVINE_TESTS=OFF
fi
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target tollavine
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (DISPLAY is not set); the game needs a desktop session." >&2
fi
exec ./build/tollavine "$@"

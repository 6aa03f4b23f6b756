#!/usr/bin/env bash
# Sets up what the build needs (on Debian 12), builds Tollavine and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
tollavine_install_packages
tollavine_configure_and_build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (DISPLAY is not set); the game needs a desktop session." >&2
fi
exec ./build/tollavine

#!/usr/bin/env bash
# Sets up what the build and the tests need (on Debian 12), builds
# everything and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"
EXTRA_PACKAGES="libgtest-dev googletest xvfb xauth openbox appstream python3-numpy python3-pil
  lintian"
. tools/setup.sh
tollavine_install_packages
tollavine_configure_and_build -DTOLLAVINE_TESTS=ON
cd build
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)"

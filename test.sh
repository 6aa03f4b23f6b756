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
# Every test has a time limit; one that ran out (a hang) is named at the end
# apart from the plain failures.
mkdir -p Testing
status=0
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)" 2>&1 | tee Testing/test.log ||
    status=$?
timed_out="$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Timeout)$/\1/p' Testing/test.log)"
if [ -n "$timed_out" ]; then
    echo "test.sh: ran out of time (a hang?):" >&2
    echo "$timed_out" | sed 's/^/  /' >&2
fi
exit "$status"

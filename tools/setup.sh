# Shared by run.sh and test.sh: installs the Debian packages the game's
# build needs when any is missing (through sudo when not root). Source it
# with the extra packages wanted in EXTRA_PACKAGES.

TOLLAVINE_PACKAGES="build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev
  libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev fonts-ipafont-gothic
  ${EXTRA_PACKAGES:-}"

tollavine_missing_packages() {
    local pkg missing=""
    for pkg in $TOLLAVINE_PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed"; then
            missing="$missing $pkg"
        fi
    done
    echo "$missing"
}

tollavine_install_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
        echo "setup: not a Debian system; install the packages named in README.md yourself." >&2
        return 0
    fi
    local missing
    missing="$(tollavine_missing_packages)"
    if [ -z "${missing// /}" ]; then
        return 0
    fi
    echo "setup: installing$missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "setup: need root or sudo to install$missing" >&2
            return 1
        fi
        sudo="sudo"
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

tollavine_configure_and_build() {
    local jobs
    jobs="$(nproc 2>/dev/null || echo 2)"
    cmake -S . -B build "$@"
    cmake --build build -j"$jobs"
}

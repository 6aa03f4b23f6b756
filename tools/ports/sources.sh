# Shared by the port builds (windows.sh, web.sh): the source packages of the
# libraries the ports link, taken from Debian's own archive and nothing
# else, and the cache they are built into. Source it; it defines functions
# only.
#
# The cache lives outside the checkout, under $TOLLAVINE_CACHE (default
# ~/.cache/tollavine), so a fresh clone reuses what an earlier run built;
# with nothing there every step runs from the start.

TOLLAVINE_CACHE="${TOLLAVINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tollavine}"
# The source packages the ports build, in the order they are built.
PORT_SOURCE_PACKAGES="freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf"

ports_log() { echo "ports: $*" >&2; }

# Runs apt-get as root, through sudo when needed.
ports_apt() {
    if [ "$(id -u)" -eq 0 ]; then
        env DEBIAN_FRONTEND=noninteractive apt-get "$@"
    else
        sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"
    fi
}

# Installs the Debian packages named that are missing.
ports_install() {
    local pkg missing=""
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing="$missing $pkg"
    done
    [ -z "$missing" ] && return 0
    ports_log "installing$missing"
    ports_apt update -q >/dev/null
    # shellcheck disable=SC2086
    ports_apt install -y -q --no-install-recommends $missing
}

# Adds deb-src beside each deb entry of the system's sources (deb822 files
# and one-line lists alike), once, and refreshes the package lists.
ports_enable_sources() {
    local changed=0 f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        if grep -q '^Types: deb$' "$f"; then
            if [ "$(id -u)" -eq 0 ]; then sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
            else sudo sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"; fi
            changed=1
        fi
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list &&
        ! grep -q '^deb-src ' /etc/apt/sources.list; then
        local lines
        lines="$(sed -n 's/^deb /deb-src /p' /etc/apt/sources.list)"
        if [ "$(id -u)" -eq 0 ]; then echo "$lines" >> /etc/apt/sources.list
        else echo "$lines" | sudo tee -a /etc/apt/sources.list >/dev/null; fi
        changed=1
    fi
    if [ "$changed" = 1 ] || ! apt-cache showsrc libsdl2 >/dev/null 2>&1 ||
        [ -z "$(apt-cache showsrc libsdl2 2>/dev/null)" ]; then
        ports_apt update -q >/dev/null
    fi
}

# The version Debian offers of a source package.
ports_source_version() {
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

# One line naming every source package and its version: the key of a cached
# dependency prefix, with the hash of the script that builds it.
ports_sources_key() {
    local pkg key=""
    for pkg in $PORT_SOURCE_PACKAGES; do key="$key $pkg=$(ports_source_version "$pkg")"; done
    echo "${key# }"
}

# Unpacks source package $1 under $2 (downloaded once into the cache) and
# prints the unpacked folder.
ports_unpack_source() {
    local pkg="$1" into="$2" version downloads
    version="$(ports_source_version "$pkg")"
    [ -n "$version" ] || { ports_log "no source package $pkg in the archive"; return 1; }
    downloads="$TOLLAVINE_CACHE/sources/$pkg-$version"
    if [ ! -f "$downloads/.complete" ]; then
        rm -rf "$downloads"
        mkdir -p "$downloads"
        (cd "$downloads" && apt-get source --download-only -q "$pkg=$version" >/dev/null) || return 1
        touch "$downloads/.complete"
    fi
    mkdir -p "$into"
    local dsc
    dsc="$(ls "$downloads"/*.dsc | head -n 1)"
    rm -rf "${into:?}/$pkg"
    dpkg-source --no-check -x "$dsc" "$into/$pkg" >/dev/null || return 1
    echo "$into/$pkg"
}

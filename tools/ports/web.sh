#!/usr/bin/env bash
# The browser edition: the game built to WebAssembly with Debian's emscripten,
# tested under node and in headless Chromium.
#
#   tools/ports/web.sh deps      the libraries, from Debian's source packages
#   tools/ports/web.sh build     the page (build-web/page) and the tool for node
#   tools/ports/web.sh test      traces against native, unit tests, the page
#   tools/ports/web.sh package   build-web/tollavine-web.tar.gz
#   tools/ports/web.sh all       the four in order
#
# Run from anywhere, as root or with sudo, with no input. The libraries are
# cached under $TOLLAVINE_CACHE/web-<key>, the key naming the emscripten
# version, the source versions and the hash of web_deps.sh (with the SDL2
# checks it preloads).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$ROOT"
# shellcheck source=tools/ports/sources.sh
. tools/ports/sources.sh
# shellcheck source=tools/ports/web_deps.sh
. tools/ports/web_deps.sh

WEB_BUILD="${WEB_BUILD:-$ROOT/build-web}"
NATIVE_BUILD="${NATIVE_BUILD:-$ROOT/build}"
# node here may not be Debian's; Debian's node modules live here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

web_log() { echo "web: $*" >&2; }

web_tools() {
    ports_install emscripten binaryen nodejs cmake ninja-build ccache dpkg-dev \
        chromium chromium-driver python3-selenium python3-fonttools python3-pil python3-numpy \
        libgtest-dev googletest g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev \
        libsdl2-ttf-dev libfontconfig-dev
}

web_key() {
    printf '%s\n' "emscripten=$(web_emscripten_version)" "$(ports_sources_key)" \
        "$(cat tools/ports/web_deps.sh tools/ports/web_sdl_checks.cmake | sha256sum | cut -c1-16)" |
        sha256sum | cut -c1-16
}

web_prefix() { echo "$TOLLAVINE_CACHE/web-$(web_key)"; }

step_deps() {
    web_tools
    ports_enable_sources
    WEB_PREFIX="$(web_prefix)"
    if [ -f "$WEB_PREFIX/.complete" ]; then
        web_log "libraries cached in $WEB_PREFIX"
        return 0
    fi
    web_log "building the libraries into $WEB_PREFIX (SDL2's configure takes minutes)"
    local work="$TOLLAVINE_CACHE/web-work"
    rm -rf "$WEB_PREFIX" "$work"
    mkdir -p "$WEB_PREFIX" "$work"
    export WEB_PREFIX
    web_build_deps "$work"
    rm -rf "$work"
    touch "$WEB_PREFIX/.complete"
    web_log "libraries done: $(du -sh "$WEB_PREFIX" | cut -f1)"
}

# The content as the page carries it, in $WEB_BUILD/web-content/bin: the
# game's bin without the saves' folder, each face cut to the characters the
# game writes. Its stamp changes only when the staged files do, so the page
# is packed again only then.
stage_content() {
    local stage="$WEB_BUILD/web-content" fresh="$WEB_BUILD/web-content.new" face
    rm -rf "$fresh"
    mkdir -p "$fresh"
    cp -a bin "$fresh/bin"
    rm -rf "$fresh/bin/dat"
    for face in "$fresh"/bin/font/*.[ot]t[fc]; do
        [ -f "$face" ] || continue
        /usr/bin/python3 tools/ports/web_font.py "$ROOT" "bin/font/$(basename "$face")" "$face" >&2
    done
    if [ -f "$stage/stamp" ] && diff -r -q "$fresh/bin" "$stage/bin" >/dev/null 2>&1; then
        rm -rf "$fresh"
        return 0
    fi
    rm -rf "$stage"
    mv "$fresh" "$stage"
    date +%s > "$stage/stamp"
}

# The native tool the traces are held against: the suite's own build's, else
# one built here in a folder of its own.
native_tool() {
    if [ -x "$NATIVE_BUILD/tollavine-tool" ]; then
        echo "$NATIVE_BUILD/tollavine-tool"
        return 0
    fi
    local own="$ROOT/build-web-native"
    cmake -S "$ROOT" -B "$own" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLLAVINE_TESTS=OFF \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >"$own.log" 2>&1 || { tail -n 30 "$own.log" >&2; return 1; }
    cmake --build "$own" -j"$(nproc)" --target tollavine-tool >>"$own.log" 2>&1 ||
        { tail -n 30 "$own.log" >&2; return 1; }
    echo "$own/tollavine-tool"
}

step_build() {
    WEB_PREFIX="$(web_prefix)"
    [ -f "$WEB_PREFIX/.complete" ] || { web_log "no libraries in $WEB_PREFIX: run '$0 deps' first"; exit 1; }
    local tool
    tool="$(native_tool)"
    mkdir -p "$WEB_BUILD"
    stage_content
    # wasm SIMD: the compositor's SSE2 blend loops compile to it.
    emcmake cmake -S "$ROOT" -B "$WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS="-msimd128 -msse2" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
        -DWEB_PREFIX="$WEB_PREFIX" -DWEB_NATIVE_TOOL="$tool" -DTOLLAVINE_TESTS=ON \
        >"$WEB_BUILD/configure.log" 2>&1 || { tail -n 40 "$WEB_BUILD/configure.log" >&2; exit 1; }
    cmake --build "$WEB_BUILD" -j"$(nproc)" --target tollavine tollavine-tool tollavine_tests
    web_log "page in $WEB_BUILD/page: $(du -ch "$WEB_BUILD"/page/tollavine.{html,js,wasm,data} | tail -n 1 | cut -f1)"
}

step_test() {
    [ -f "$WEB_BUILD/page/tollavine.html" ] || { web_log "nothing built: run '$0 build' first"; exit 1; }
    # The unit tests and the traces under node, the page in Chromium; every
    # test has its time limit.
    (cd "$WEB_BUILD" && ctest --output-on-failure -j"$(nproc)")
}

# What a first visit downloads before the title: every file of the page,
# as they stand and compressed as a server would send them.
page_sizes() {
    /usr/bin/python3 - "$WEB_BUILD/page" <<'PY'
import brotli, gzip, pathlib, sys
page = pathlib.Path(sys.argv[1])
raw = zipped = squeezed = 0
for f in sorted(page.glob("tollavine.*")):
    data = f.read_bytes()
    raw += len(data); zipped += len(gzip.compress(data, 9)); squeezed += len(brotli.compress(data))
    print(f"  {f.name:18} {len(data) / 1e6:6.2f} MB")
print(f"  total {raw / 1e6:.2f} MB, gzip {zipped / 1e6:.2f} MB, brotli {squeezed / 1e6:.2f} MB")
PY
}

step_package() {
    [ -f "$WEB_BUILD/page/tollavine.html" ] || { web_log "nothing built: run '$0 build' first"; exit 1; }
    local out="$WEB_BUILD/tollavine-web.tar.gz"
    tar -C "$WEB_BUILD/page" -czf "$out" tollavine.html tollavine.js tollavine.wasm tollavine.data
    web_log "packaged $out; what a first visit downloads:"
    page_sizes >&2
}

case "${1:-}" in
    deps) step_deps ;;
    build) step_build ;;
    test) step_test ;;
    package) step_package ;;
    all) step_deps; step_build; step_test; step_package ;;
    *) echo "usage: $0 deps|build|test|package|all" >&2; exit 2 ;;
esac

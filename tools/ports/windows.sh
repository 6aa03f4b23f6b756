#!/usr/bin/env bash
# The Windows edition, cross-built on Debian with mingw-w64 and tested under
# Wine. Run from anywhere as `tools/ports/windows.sh STEP`:
#   deps     SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, FreeType and GoogleTest
#            built for Windows from Debian's source packages into a prefix in
#            the cache (skipped when that prefix is already there)
#   build    the game, the tool and the unit tests (build-windows/)
#   test     the unit tests and the program tests under Wine, the traces
#            against the native tool's, the game's window on an X display
#   package  build-windows/tollavine-windows.zip
#   all      the four in that order
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT="$PWD"
. tools/ports/sources.sh
. tools/ports/windows-deps.sh

MINGW=x86_64-w64-mingw32
BUILD="${TOLLAVINE_WINDOWS_BUILD:-$ROOT/build-windows}"
WINE="${WINE:-/usr/lib/wine/wine64}"
JOBS="$(nproc 2>/dev/null || echo 2)"
# What the steps need from Debian: the 64-bit posix compilers only, Wine,
# and an X server for the game's window.
WINDOWS_PACKAGES="gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix wine64 cmake ninja-build
  pkg-config dpkg-dev xvfb xauth imagemagick zip"

windows_log() { echo "windows: $*" >&2; }

# The dependency prefix, which the later steps cannot do without.
windows_require_prefix() {
    PREFIX="$(windows_prefix)"
    [ -f "$PREFIX/.complete" ] || { windows_log "no dependencies in $PREFIX: run the deps step"; exit 1; }
}

# Configures the cross build; extra -D settings after.
windows_configure() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/ports/windows-toolchain.cmake" \
        -DTOLLAVINE_WINDOWS_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DTOLLAVINE_TESTS=ON "${launcher[@]}" "$@" >"$BUILD.configure.log" 2>&1 ||
        { cat "$BUILD.configure.log" >&2; return 1; }
}

# The programs the zip and the tests need (not the Linux-only ones).
WINDOWS_TARGETS="${WINDOWS_TARGETS:-tollavine tollavine-tool tollavine_tests tollavine_sdl_tests}"

step_build() {
    windows_require_prefix
    local start=$SECONDS
    mkdir -p "$BUILD"
    windows_configure
    # shellcheck disable=SC2086
    cmake --build "$BUILD" -j"$JOBS" --target $WINDOWS_TARGETS
    windows_log "built in $((SECONDS - start)) s"
}

# The native tool and game the Windows ones are compared with: the native
# build's when there is one, else a build of just those two.
windows_native_programs() {
    if [ -x "$ROOT/build/tollavine-tool" ] && [ -x "$ROOT/build/tollavine" ]; then
        NATIVE="$ROOT/build"
    else
        NATIVE="$ROOT/build-native"
        windows_log "building the native tool and game to compare with ($NATIVE)"
        . tools/setup.sh
        tollavine_install_packages
        local launcher=()
        command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        cmake -S "$ROOT" -B "$NATIVE" -G Ninja -DTOLLAVINE_TESTS=OFF "${launcher[@]}" >/dev/null
        cmake --build "$NATIVE" -j"$JOBS" --target tollavine-tool tollavine
    fi
}

# A Wine prefix of the tests' own, made once (Wine's first start is slow).
windows_wine_prefix() {
    export WINEPREFIX="${WINEPREFIX:-$TOLLAVINE_CACHE/windows-wine}"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/.complete" ]; then
        windows_log "making the Wine prefix $WINEPREFIX"
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        DISPLAY= "$WINE" wineboot --init >/dev/null 2>&1 || true
        "$(dirname "$WINE")/wineserver" -w
        touch "$WINEPREFIX/.complete"
    fi
    # A Windows machine has a Japanese face in its Fonts folder; the SDL
    # backend's tests (content without a face of its own) look there.
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    [ -f "$fonts/ipag.ttf" ] || cp "$ROOT/bin/font/ipag.ttf" "$fonts/"
}

step_test() {
    windows_require_prefix
    ports_install xdotool
    windows_native_programs
    windows_configure -DTOLLAVINE_NATIVE_TOOL="$NATIVE/tollavine-tool" \
        -DTOLLAVINE_NATIVE_GAME="$NATIVE/tollavine"
    # shellcheck disable=SC2086
    cmake --build "$BUILD" -j"$JOBS" --target $WINDOWS_TARGETS
    windows_wine_prefix
    local start=$SECONDS code=0
    # One Wine server for every test, not one started for each; its helper
    # processes started here, with no test's output pipe to hold open.
    "$(dirname "$WINE")/wineserver" -p
    "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
    (cd "$BUILD" && ctest --output-on-failure -j"$JOBS" "$@") || code=$?
    "$(dirname "$WINE")/wineserver" -k || true
    windows_log "tests ran in $((SECONDS - start)) s"
    return "$code"
}

step_package() {
    windows_require_prefix
    local dist="$BUILD/Tollavine" zip="$BUILD/tollavine-windows.zip"
    [ -f "$BUILD/tollavine.exe" ] && [ -f "$BUILD/tollavine-tool.exe" ] ||
        { windows_log "build first: no programs in $BUILD"; exit 1; }
    rm -rf "$dist" "$zip"
    mkdir -p "$dist/licences"
    cp "$BUILD/tollavine.exe" "$BUILD/tollavine-tool.exe" "$PREFIX"/bin/SDL2*.dll "$dist/"
    "$MINGW-strip" "$dist"/*.exe "$dist"/*.dll
    # The content, without anything a run on this machine saved.
    mkdir -p "$dist/bin"
    (cd "$ROOT/bin" && tar --exclude='./dat/*' --exclude='*.tmp' -cf - .) | (cd "$dist/bin" && tar -xf -)
    mkdir -p "$dist/bin/dat"
    cp "$ROOT/tools/ports/windows-README.txt" "$dist/README.txt"
    cp "$ROOT/LICENSE" "$dist/licences/Tollavine.txt"
    cp "$dist/bin/font/LICENSE-IPAfont.txt" "$dist/licences/IPAfont.txt"
    cp "$PREFIX"/licences/*.txt "$dist/licences/"
    # Linked into the programs: mingw-w64's runtime and winpthread.
    cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$dist/licences/mingw-w64-and-winpthread.txt"
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dist/licences/GCC-runtime.txt"
    (cd "$BUILD" && zip -q -r -X -9 "$zip" Tollavine)
    windows_log "$(du -h "$zip" | cut -f1) $zip"
}

main() {
    case "${1:-}" in
        deps) step_deps ;;
        build) step_build ;;
        test) shift; step_test "$@" ;;
        package) step_package ;;
        all) step_deps; step_build; step_test; step_package ;;
        *) echo "usage: tools/ports/windows.sh deps|build|test|package|all" >&2; exit 2 ;;
    esac
}

# On one line: bash has read all of it before a long step starts.
main "$@"; exit $?

# The browser edition's libraries, built with emscripten from Debian's source
# packages into a static prefix. Sourced by web.sh; its own hash is part of
# the cache key, so a change here builds the prefix again and a change to the
# rest of web.sh does not.
#
# SDL2 without threads (the page runs one thread), SDL2_image with the stb
# backend and PNG only (and the tool's PNG writing), SDL2_mixer with stb_vorbis only, SDL2_ttf without
# harfbuzz, freetype without its optional codecs.

web_emscripten_version() {
    emcc --version | head -n 1 | sed 's/.* \([0-9][0-9.]*\) .*/\1/'
}

web_cmake() {
    local src="$1" build="$2"; shift 2
    # The test emulator emcmake picks passes node a flag node 20 refuses;
    # finding looks only under the prefix (first) and emscripten's sysroot.
    emcmake cmake -S "$src" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DCMAKE_PREFIX_PATH=/ \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
        "$@" >"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; return 1; }
    cmake --build "$build" -j"$(nproc)" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; return 1; }
    cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; return 1; }
}

# Builds every library into $WEB_PREFIX from sources unpacked under $1.
web_build_deps() {
    local work="$1" src
    src="$(ports_unpack_source freetype "$work")"
    web_cmake "$src" "$work/build-freetype" \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    src="$(ports_unpack_source libsdl2 "$work")"
    local checks=()
    [ "$(web_emscripten_version)" = 3.1.6 ] && checks=(-C "$ROOT/tools/ports/web_sdl_checks.cmake")
    web_cmake "$src" "$work/build-sdl2" "${checks[@]}" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
    src="$(ports_unpack_source libsdl2-image "$work")"
    local off="" f
    for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
        off="$off -DSDL2IMAGE_$f=OFF"
    done
    # shellcheck disable=SC2086
    web_cmake "$src" "$work/build-image" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF $off
    src="$(ports_unpack_source libsdl2-mixer "$work")"
    web_cmake "$src" "$work/build-mixer" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF
    src="$(ports_unpack_source libsdl2-ttf "$work")"
    web_cmake "$src" "$work/build-ttf" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2TTF_VENDORED=OFF
}

# The Windows edition's dependencies, sourced by windows.sh: SDL2 and its
# image, mixer and ttf libraries, FreeType and GoogleTest, cross-built from
# Debian's source packages into a prefix under $TOLLAVINE_CACHE that is
# named after their versions and this file's hash (so it is built once).

# GoogleTest is built beside the libraries, for the unit tests only.
WINDOWS_TEST_SOURCES="googletest"

# The prefix's folder: the source versions and the hash of this file and the
# toolchain file, so a change to either builds it again.
windows_prefix() {
    local key pkg
    key="$(ports_sources_key)"
    for pkg in $WINDOWS_TEST_SOURCES; do key="$key $pkg=$(ports_source_version "$pkg")"; done
    key="$key $(cat tools/ports/windows-deps.sh tools/ports/windows-toolchain.cmake | sha256sum | cut -c1-16)"
    echo "$TOLLAVINE_CACHE/windows-$(echo "$key" | sha256sum | cut -c1-16)"
}

# Configures, builds and installs one CMake project into the prefix.
windows_cmake_install() {
    local src="$1" work="$2" prefix="$3"
    shift 3
    cmake -S "$src" -B "$work" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/ports/windows-toolchain.cmake" \
        -DTOLLAVINE_WINDOWS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc" "$@" >"$work.log" 2>&1 ||
        { tail -n 40 "$work.log" >&2; return 1; }
    cmake --build "$work" -j"$JOBS" --target install >>"$work.log" 2>&1 ||
        { tail -n 40 "$work.log" >&2; return 1; }
}

step_deps() {
    ports_install $WINDOWS_PACKAGES
    ports_enable_sources
    local prefix
    prefix="$(windows_prefix)"
    if [ -f "$prefix/.complete" ]; then
        windows_log "dependencies already built in $prefix"
        return 0
    fi
    local start=$SECONDS work
    work="$(mktemp -d "${TMPDIR:-/tmp}/tollavine-windows-deps.XXXXXX")"
    rm -rf "$prefix"
    mkdir -p "$prefix"
    local freetype sdl image mixer ttf gtest
    freetype="$(ports_unpack_source freetype "$work")"
    sdl="$(ports_unpack_source libsdl2 "$work")"
    image="$(ports_unpack_source libsdl2-image "$work")"
    mixer="$(ports_unpack_source libsdl2-mixer "$work")"
    ttf="$(ports_unpack_source libsdl2-ttf "$work")"
    gtest="$(ports_unpack_source googletest "$work")"

    windows_log "building FreeType (static, no zlib/png/bzip2/brotli/harfbuzz)"
    windows_cmake_install "$freetype" "$work/b-freetype" "$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    windows_log "building SDL2 (a DLL)"
    windows_cmake_install "$sdl" "$work/b-sdl" "$prefix" -DSDL_SHARED=ON -DSDL_STATIC=OFF \
        -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
    windows_log "building SDL2_image (stb for PNG and JPEG)"
    windows_cmake_install "$image" "$work/b-image" "$prefix" -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
    windows_log "building SDL2_mixer (stb_vorbis, built-in decoders only)"
    windows_cmake_install "$mixer" "$work/b-mixer" "$prefix" -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB \
        -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF -DSDL2MIXER_MIDI_TIMIDITY=OFF -DSDL2MIXER_OPUS=OFF
    windows_log "building SDL2_ttf (FreeType, no HarfBuzz)"
    windows_cmake_install "$ttf" "$work/b-ttf" "$prefix" -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
    windows_log "building GoogleTest (static)"
    windows_cmake_install "$gtest" "$work/b-gtest" "$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF \
        -DCMAKE_CXX_FLAGS="-static-libgcc -static-libstdc++"

    # The licences of what the zip ships.
    mkdir -p "$prefix/licences"
    cp "$sdl/LICENSE.txt" "$prefix/licences/SDL2.txt"
    cp "$image/LICENSE.txt" "$prefix/licences/SDL2_image.txt"
    cp "$mixer/LICENSE.txt" "$prefix/licences/SDL2_mixer.txt"
    cp "$ttf/LICENSE.txt" "$prefix/licences/SDL2_ttf.txt"
    cp "$freetype/docs/FTL.TXT" "$prefix/licences/FreeType.txt"
    rm -rf "$work"
    touch "$prefix/.complete"
    windows_log "dependencies built in $((SECONDS - start)) s into $prefix"
}


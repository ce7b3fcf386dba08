#!/usr/bin/env bash
# Builds the C libraries the web build links (SDL2, freetype, SDL2_ttf, SDL2_image with PNG and
# SVG, OpenSSL's libcrypto, PCRE2, nlohmann-json, GoogleTest) for WebAssembly with emscripten,
# from Debian's own source packages. emscripten's built-in ports would download their sources,
# which this setup must not need.
#
# Each library lands in build/web-libs/<package>-<source version>/ (headers, static library,
# pkg-config and CMake files) and is kept there: a later run with the same source versions only
# writes build/web-libs/libs.cmake, which cmake/web/toolchain.cmake reads, and takes seconds.
# Needs: emscripten, dpkg-dev, cmake, ninja-build and a deb-src entry (./setup.sh --web).
#
#   scripts/web/build-libs.sh            build what is missing
#   PENNANTIA_WEB_LIBS=DIR ...           keep the libraries in DIR instead
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${PENNANTIA_WEB_LIBS:-$root/build/web-libs}
# emcc's JavaScript optimiser (at -Oz links, as CMake's checks make) needs Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-4}
mkdir -p "$cache/src"
cache=$(cd "$cache" && pwd)

# Every library is compiled for size, and with its folders mapped to fixed names: the game's
# files then come out the same byte for byte wherever the cache and the sources lie.
# Given as the Release flags, not CFLAGS: CMake's feature checks then link unoptimised, which
# is many times faster under emcc.
flags="-Oz -ffile-prefix-map=$cache=/web-libs"

for tool in emcmake emconfigure emmake cmake ninja dpkg-source; do
    command -v "$tool" >/dev/null || { echo "build-libs: $tool is missing; run ./setup.sh --web" >&2; exit 1; }
done

log() { echo "build-libs: $*"; }

# Source versions Debian offers for a package, newest first (dpkg's order, not the text's).
source_versions() {
    local vs v i j t
    mapfile -t vs < <(apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
    for ((i = 0; i < ${#vs[@]}; i++)); do
        for ((j = i + 1; j < ${#vs[@]}; j++)); do
            if dpkg --compare-versions "${vs[j]}" gt "${vs[i]}"; then
                t=${vs[i]}; vs[i]=${vs[j]}; vs[j]=$t
            fi
        done
    done
    [ ${#vs[@]} -eq 0 ] || printf '%s\n' "${vs[@]}"
}

# The recipe a library was built with, written into its .built: a library built by another
# recipe (other flags or options) is built again.
recipe_of() { printf '%s\n' "$flags" "$@" | sha256sum | cut -c1-16; }
built_with() { [ -f "$1/.built" ] && [ "$(cat "$1/.built")" = "$recipe" ]; }

# pick PACKAGE: sets $version and $prefix. A version already built by this recipe ($recipe)
# wins (no network needed); otherwise the newest version whose source the mirror still serves
# is unpacked into $srcdir.
pick() {
    local pkg=$1 v
    mapfile -t versions < <(source_versions "$pkg")
    for v in "${versions[@]}"; do
        if built_with "$cache/$pkg-$v"; then
            version=$v; prefix=$cache/$pkg-$v; srcdir=""; return 0
        fi
    done
    if [ ${#versions[@]} -eq 0 ]; then
        # No apt lists (offline, fresh lists missing): any version built before will do.
        local found
        for found in $(ls -d "$cache/$pkg"-*/ 2>/dev/null | sort -r); do
            if built_with "$found"; then
                prefix=${found%/}; version=${prefix##*/$pkg-}; srcdir=""; return 0
            fi
        done
        echo "build-libs: no source for $pkg; add a deb-src entry and run apt-get update (./setup.sh --web)" >&2
        exit 1
    fi
    for v in "${versions[@]}"; do
        local work=$cache/src/$pkg-$v
        rm -rf "$work" && mkdir -p "$work"
        if (cd "$work" && apt-get source -qq "$pkg=$v" >apt-source.log 2>&1); then
            srcdir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
            version=$v; prefix=$cache/$pkg-$v
            rm -rf "$prefix"
            log "$pkg $v: building from source"
            return 0
        fi
        log "$pkg $v: source not served, trying an older one"
        rm -rf "$work"
    done
    echo "build-libs: could not fetch any source of $pkg (see $cache/src/$pkg-*/apt-source.log)" >&2
    exit 1
}

# cmake_build SRC PREFIX [cmake args...]: a static Release build installed into PREFIX.
cmake_build() {
    local src=$1 dest=$2
    shift 2
    emcmake cmake -S "$src" -B "$src/_web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$flags -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$flags -DNDEBUG" \
        -DCMAKE_INSTALL_PREFIX="$dest" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH \
        -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH "$@" >"$src/_web.log" 2>&1 ||
        { tail -n 40 "$src/_web.log" >&2; exit 1; }
    cmake --build "$src/_web" -j "$jobs" >>"$src/_web.log" 2>&1 || { tail -n 40 "$src/_web.log" >&2; exit 1; }
    cmake --install "$src/_web" >>"$src/_web.log" 2>&1 || { tail -n 40 "$src/_web.log" >&2; exit 1; }
}

done_with() { # done_with PREFIX: marks a finished build and drops its sources
    echo "$recipe" >"$1/.built"
    [ -n "$srcdir" ] && rm -rf "$(dirname "$srcdir")"
    return 0
}

# write_pc PREFIX NAME REQUIRES LIB: a pkg-config file for a library whose build installs none
# (SDL2_image and SDL2_ttf install theirs only for shared builds).
write_pc() {
    local dest=$1 name=$2 requires=$3 lib=$4
    [ -f "$dest/lib/pkgconfig/$name.pc" ] && return 0
    mkdir -p "$dest/lib/pkgconfig"
    cat >"$dest/lib/pkgconfig/$name.pc" <<PC
prefix=$dest
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $name for WebAssembly
Version: ${version%%+*}
Requires: $requires
Libs: -L\${libdir} -l$lib
Cflags: -I\${includedir} -I\${includedir}/SDL2
PC
}

prefixes=()

# No threads: the web build runs on the browser's main thread only. Nor the parts of SDL the
# game never opens (joysticks, haptics, sensors, power).
opts=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF)
recipe=$(recipe_of "${opts[@]}")
pick libsdl2
sdl2=$prefix
if [ -n "$srcdir" ]; then
    cmake_build "$srcdir" "$prefix" "${opts[@]}"
    done_with "$prefix"
fi
prefixes+=("$sdl2")

# Of FreeType only what draws the game's TrueType fonts: the TrueType driver with its tables,
# the smooth renderer and the auto-hinter (the shipped fonts are cut without hinting, so no
# bytecode interpreter), and none of its other font formats, compressed fonts or extras.
opts=(-DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE)
ft_modules="autofit_module_class:FT_Module_Class tt_driver_class:FT_Driver_ClassRec
    sfnt_module_class:FT_Module_Class ft_smooth_renderer_class:FT_Renderer_Class"
ft_off="FT_CONFIG_OPTION_USE_ZLIB TT_CONFIG_OPTION_BYTECODE_INTERPRETER
    TT_CONFIG_OPTION_SUBPIXEL_HINTING TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF
    TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES
    FT_CONFIG_OPTION_SVG FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_POSTSCRIPT_NAMES
    FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS TT_CONFIG_OPTION_SFNT_NAMES"
recipe=$(recipe_of "${opts[@]}" $ft_modules $ft_off)
pick freetype
freetype=$prefix
if [ -n "$srcdir" ]; then
    config=$srcdir/include/freetype/config
    for m in $ft_modules; do echo "FT_USE_MODULE( ${m#*:}, ${m%%:*} )"; done >"$config/ftmodule.h"
    for o in $ft_off; do
        sed -i "s|^#define $o\b.*|/* #undef $o */|" "$config/ftoption.h"
    done
    cmake_build "$srcdir" "$prefix" "${opts[@]}"
    done_with "$prefix"
fi
prefixes+=("$freetype")

opts=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF)
recipe=$(recipe_of "${opts[@]}" "$sdl2" "$freetype")
pick libsdl2-ttf
if [ -n "$srcdir" ]; then
    cmake_build "$srcdir" "$prefix" -DCMAKE_PREFIX_PATH="$sdl2;$freetype" "${opts[@]}"
    done_with "$prefix"
fi
write_pc "$prefix" SDL2_ttf "sdl2 freetype2" SDL2_ttf
prefixes+=("$prefix")

# PNG through the bundled stb_image, SVG through the bundled nanosvg; nothing else.
opts=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON)
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do
    opts+=("-DSDL2IMAGE_$f=OFF")
done
recipe=$(recipe_of "${opts[@]}" "$sdl2")
pick libsdl2-image
if [ -n "$srcdir" ]; then
    cmake_build "$srcdir" "$prefix" -DCMAKE_PREFIX_PATH="$sdl2" "${opts[@]}"
    done_with "$prefix"
fi
write_pc "$prefix" SDL2_image sdl2 SDL2_image
prefixes+=("$prefix")

# Plain C, one thread, no loadable modules: all a browser page can run. Of the algorithms only
# what the save file uses (SHA-1, AES-256-CBC, Base64) and what the library cannot build without;
# its built-in folders are fixed names, not this cache's. The older block functions stay: the
# web build calls SHA-1 and AES through them (game/persistence/data_encoder.cpp).
opts=(linux-generic32 no-asm no-threads no-shared no-dso no-engine no-afalgeng no-async
    no-tests no-ui-console no-autoload-config no-legacy no-module
    no-aria no-bf no-blake2 no-camellia no-cast no-chacha no-cmac no-cms no-comp no-ct no-des
    no-dh no-dsa no-ec no-ec2m no-ecdh no-ecdsa no-gost no-idea no-md4 no-mdc2 no-ocb
    no-ocsp no-poly1305 no-rc2 no-rc4 no-rfc3779 no-rmd160 no-scrypt no-seed no-siphash no-siv
    no-sm2 no-sm3 no-sm4 no-srp no-sock no-ts no-whirlpool
    --prefix=/web-libs/openssl --openssldir=/web-libs/openssl/ssl --libdir=lib)
recipe=$(recipe_of "${opts[@]}")
pick openssl
if [ -n "$srcdir" ]; then
    (
        cd "$srcdir"
        # emcc by name, with no cross prefix (emconfigure's CC would become "ememcc").
        ./Configure "${opts[@]}" CC=emcc AR=emar RANLIB=emranlib CFLAGS="$flags" >../build.log 2>&1 &&
            make -j "$jobs" CROSS_COMPILE= build_generated >>../build.log 2>&1 &&
            make -j "$jobs" CROSS_COMPILE= libcrypto.a >>../build.log 2>&1
    ) || { tail -n 40 "$(dirname "$srcdir")/build.log" >&2; exit 1; }
    mkdir -p "$prefix/lib" "$prefix/include"
    cp "$srcdir/libcrypto.a" "$prefix/lib/"
    cp -r "$srcdir/include/openssl" "$prefix/include/"
    done_with "$prefix"
fi
prefixes+=("$prefix")
openssl=$prefix

opts=(-DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF
    -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF)
recipe=$(recipe_of "${opts[@]}")
pick pcre2
if [ -n "$srcdir" ]; then
    cmake_build "$srcdir" "$prefix" "${opts[@]}"
    done_with "$prefix"
fi
prefixes+=("$prefix")

opts=(-DJSON_BuildTests=OFF -DJSON_Install=ON)
recipe=$(recipe_of "${opts[@]}")
pick nlohmann-json3
if [ -n "$srcdir" ]; then
    cmake_build "$srcdir" "$prefix" "${opts[@]}"
    done_with "$prefix"
fi
prefixes+=("$prefix")

# GoogleTest for the engine's tests under node: the sources Debian's libgtest-dev installs.
gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev 2>/dev/null || true)
if [ -z "$gtest_version" ] || [ ! -d /usr/src/googletest ]; then
    echo "build-libs: libgtest-dev is missing; run ./setup.sh" >&2
    exit 1
fi
prefix=$cache/googletest-$gtest_version
recipe=$(recipe_of -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON)
if ! built_with "$prefix"; then
    log "googletest $gtest_version: building from /usr/src/googletest"
    rm -rf "$cache/src/googletest" && cp -r /usr/src/googletest "$cache/src/googletest"
    srcdir=$cache/src/googletest/x
    cmake_build "$cache/src/googletest" "$prefix" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
    done_with "$prefix"
fi
prefixes+=("$prefix")

# What the web toolchain file reads: where each library is.
{
    echo "# Written by scripts/web/build-libs.sh: the WebAssembly builds of the libraries."
    echo "set(PENNANTIA_WEB_PREFIXES"
    for p in "${prefixes[@]}"; do echo "    \"$p\""; done
    echo ")"
    echo "set(OPENSSL_ROOT_DIR \"$openssl\")"
} >"$cache/libs.cmake.new"
mv "$cache/libs.cmake.new" "$cache/libs.cmake"
log "ready: ${prefixes[*]##*/}"

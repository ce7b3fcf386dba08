#!/usr/bin/env bash
# Builds the web version into build/web/dist (index.html, pennantia.js, .wasm, .data, and the
# installed app's manifest, service worker and icons): the libraries first (cached after the
# first run), then the game with em++.
#   scripts/web/build.sh            the game
#   scripts/web/build.sh --tests    the game and the test programs that run under node
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-4}
targets=(pennantia_web)
[ "${1:-}" = "--tests" ] && targets+=(all)

scripts/web/build-libs.sh >/dev/null
cmake --preset web >/dev/null
cmake --build build/web -j "$jobs" --target "${targets[@]}"

dist=build/web/dist
# What a player downloads: the four files the game needs, then what installing it adds.
total=0
for f in index.html pennantia.js pennantia.wasm pennantia.data sw.js manifest.webmanifest \
    $(cd "$dist" && ls icons/*.png); do
    size=$(gzip -9 -n -c "$dist/$f" | wc -c)
    total=$((total + size))
    printf '  %-28s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "$dist/$f")" "$size"
done
printf 'web build: %s (%d bytes gzipped in all)\n' "$dist" "$total"

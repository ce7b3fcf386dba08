#!/usr/bin/env bash
# Installs every Debian package Pennantia needs to build, test and play. Safe to run again:
# it installs only what is missing.
#   ./setup.sh          the native build
#   ./setup.sh --web    also the web build: emscripten, the tools that build its libraries from
#                       Debian's source packages (and a deb-src entry for them), fonttools to
#                       subset the fonts, librsvg to draw the app icons, and Chromium for the
#                       browser test
set -euo pipefail
web=false
for arg in "$@"; do
    case "$arg" in
        --web) web=true ;;
        *) echo "usage: ./setup.sh [--web]" >&2; exit 2 ;;
    esac
done

packages=(
    g++ cmake ninja-build pkg-config
    clang libclang-rt-dev clang-format
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
    libssl-dev nlohmann-json3-dev libpcre2-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core
    xvfb
)
if $web; then
    packages+=(emscripten nodejs dpkg-dev fonttools librsvg2-bin chromium gzip python3)
    # Some machines have npm inside their nodejs package; Debian's own comes apart.
    command -v npm >/dev/null || packages+=(npm)
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# apt-get source needs deb-src entries; add them beside the deb entries this machine has.
if $web && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
            $sudo tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    $sudo apt-get update -qq
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

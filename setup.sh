#!/usr/bin/env bash
# Installs every Debian package Pennantia needs to build, test and play. Safe to run again:
# it installs only what is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    clang libclang-rt-dev clang-format
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
    libssl-dev nlohmann-json3-dev libpcre2-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core
    xvfb
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

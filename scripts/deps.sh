#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    libbox2d-dev nlohmann-json3-dev libenet-dev libmsgpack-cxx-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-wqy-microhei
    libfontconfig-dev
    libpng-dev libjpeg62-turbo-dev zlib1g-dev
    zenity
    nettle-dev
    libsqlite3-dev libcpp-httplib-dev libcurl4-openssl-dev
    libopus-dev
    libhiredis-dev libpq-dev redis-server postgresql
    clang-format
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    nftables vde2
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

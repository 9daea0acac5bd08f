#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Installs the Debian packages luokapo needs to build, test and run, when any
# of them is missing. Quiet when everything is already there.
#   tools/setup.sh run   only what building and playing the game needs
#   tools/setup.sh       everything, tests and benchmarks included
set -euo pipefail

# What building and playing needs (`make run`)...
packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-arphic-ukai qt6-translations-l10n qt6-wayland
    libsqlite3-dev libxcb1-dev
)
# ...and what the tests, benchmarks and packaging need on top (`make test`).
if [[ ${1:-all} != run ]]; then
    packages+=(
        xvfb xauth xdotool x11-utils libxcb-xtest0-dev
        dbus at-spi2-core python3-pyatspi sqlite3
        weston desktop-file-utils appstream dpkg-dev file
    )
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"

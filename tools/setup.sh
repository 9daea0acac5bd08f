#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Installs the Debian packages luokapo needs, when any of them is missing.
# Quiet when everything is already there.
#   tools/setup.sh run       what building and playing the game needs
#   tools/setup.sh install   that, and what its manual page needs
#   tools/setup.sh package   that, and what building its Debian package needs
#   tools/setup.sh reproducible  that, and what checks it builds the same twice
#   tools/setup.sh           everything: tests, benchmarks and lintian too
#   tools/setup.sh SET --list  only print the packages of that set
set -euo pipefail
what=${1:-all}
case $what in run|install|package|reproducible|all) ;; *) echo "setup: unknown set '$what'" >&2; exit 2 ;; esac

# What building and playing needs (`make run`)...
packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-arphic-ukai fonts-noto-cjk qt6-translations-l10n qt6-wayland
    libsqlite3-dev zlib1g-dev libxcb1-dev
    libxcb-damage0-dev libxcb-sync-dev qt6-base-private-dev libwayland-dev libwayland-bin wayland-protocols
)
# ...the manual page (`make install`)...
[[ $what == run ]] || packages+=(scdoc)
# ...the package (`make package`)...
[[ $what == run || $what == install ]] || packages+=(dpkg-dev file)
# ...building it twice and comparing (`make reproducible`)...
[[ $what == reproducible ]] && packages+=(reprotest diffoscope-minimal disorderfs faketime sudo locales-all)
# ...and the tests and benchmarks (`make test`).
if [[ $what == all ]]; then
    packages+=(
        libgtest-dev libgmock-dev libbenchmark-dev
        xvfb xauth xdotool x11-utils xwayland libxcb-xtest0-dev libxcb-xinput-dev libxcb-record0-dev
        dbus dbus-x11 at-spi2-core python3-pyatspi sqlite3
        orca speech-dispatcher espeak-ng openbox locales
        weston desktop-file-utils appstream lintian man-db
        clang libclang-rt-14-dev
        shared-mime-info xdg-utils libglib2.0-bin python3-pandas r-base-core
    )
fi

if [[ ${2:-} == --list ]]; then printf '%s\n' "${packages[@]}"; exit 0; fi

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

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Installs the Debian packages luokapo needs, when any of them is missing,
# without their Recommends (each package a test needs is named here), and
# the one locale a test speaks in. Quiet when everything is already there.
#   tools/setup.sh run       what building and playing the game needs
#   tools/setup.sh install   that, and what its manual page needs
#   tools/setup.sh package   that, and what building its Debian package needs
#   tools/setup.sh reproducible  that, and what checks it builds the same twice
#   tools/setup.sh fresh     what makes a clean Debian 12 root and watches it
#   tools/setup.sh           everything: tests, benchmarks and lintian too
#   tools/setup.sh SET --list  only print the packages of that set
set -euo pipefail
what=${1:-all}
case $what in run|install|package|reproducible|fresh|all) ;; *) echo "setup: unknown set '$what'" >&2; exit 2 ;; esac

# What makes a clean Debian 12 root and watches the game start in it
# (`make fresh`): the root itself has only what tools/fresh.sh puts there.
if [[ $what == fresh ]]; then
    packages=(mmdebstrap git util-linux iproute2 xvfb xauth xdotool)
    locales=()
fi

# What building and playing needs (`make run`); without it Qt has no
# window system to show the game on (qt6-qpa-plugins is only a Recommends)...
[[ $what == fresh ]] || packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    fonts-arphic-ukai fonts-noto-cjk qt6-translations-l10n qt6-wayland
    libsqlite3-dev zlib1g-dev libxcb1-dev
    libxcb-damage0-dev libxcb-sync-dev qt6-base-private-dev libwayland-dev libwayland-bin wayland-protocols
)
# ...the manual page (`make install`)...
[[ $what == run || $what == fresh ]] || packages+=(scdoc)
# ...the package (`make package`)...
[[ $what == run || $what == install || $what == fresh ]] || packages+=(dpkg-dev file)
# ...building it twice and comparing (`make reproducible`)...
[[ $what == reproducible ]] && packages+=(reprotest diffoscope-minimal disorderfs faketime sudo locales-all)
# ...and the tests and benchmarks (`make test`). Three Recommends are named
# for the tests that need them: qt6-qpa-plugins (above) for any window,
# speech-dispatcher-espeak-ng for Orca's voice, libfile-mimeinfo-perl for
# xdg-mime to read a file's type from shared-mime-info.
if [[ $what == all ]]; then
    packages+=(
        libgtest-dev libgmock-dev libbenchmark-dev
        xvfb xauth xdotool x11-utils xwayland libxcb-xtest0-dev libxcb-xinput-dev libxcb-record0-dev
        dbus dbus-x11 at-spi2-core python3-pyatspi sqlite3
        orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox locales
        weston desktop-file-utils appstream lintian man-db
        clang libclang-rt-14-dev
        shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin python3-pandas r-base-core
    )
    # npm, for the BIDS validator: Debian's, unless a node of its own with
    # its npm is there already (Debian's npm would not install beside it).
    command -v npm >/dev/null || packages+=(nodejs npm)
fi
# The BIDS validator the study folder is checked by, from npm, into the
# work tree's .tools/ (never the system's): its version is the one named.
bids_validator=bids-validator@1.15.0
bids_dir=$(cd "$(dirname "$0")/.." && pwd)/.tools/$bids_validator

# The tests that hear Orca speak in the desktop's language, Chinese, as a
# player's desktop would: that one locale is made (`locales` alone makes
# none, and locales-all would bring every one).
[[ $what == all ]] && locales=(zh_CN.UTF-8) || locales=()

if [[ ${2:-} == --list ]]; then printf '%s\n' "${packages[@]}"; exit 0; fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
unmade=()
for l in "${locales[@]}"; do
    # locale -a writes zh_CN.UTF-8 as zh_CN.utf8
    locale -a 2>/dev/null | grep -qix "${l%%.*}.utf8" || unmade+=("$l")
done
validator_missing=""
[[ $what == all && ! -x $bids_dir/node_modules/.bin/bids-validator ]] && validator_missing=yes
[[ ${#missing[@]} -eq 0 && ${#unmade[@]} -eq 0 && -z $validator_missing ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install ${missing[*]} ${unmade[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# Named in /etc/locale.gen, so that the locales package keeps it when it
# makes its locales again.
for l in "${unmade[@]}"; do
    echo "setup: making the locale $l"
    if grep -qE "^# *$l UTF-8" /etc/locale.gen 2>/dev/null; then
        "${sudo[@]}" sed -i -E "s/^# *($l UTF-8)/\1/" /etc/locale.gen
    else
        echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
done
[[ ${#unmade[@]} -eq 0 ]] || "${sudo[@]}" locale-gen >/dev/null
if [[ -n $validator_missing ]]; then
    echo "setup: installing $bids_validator into .tools/"
    rm -rf "$bids_dir.part"
    mkdir -p "$bids_dir.part"
    npm install --prefix "$bids_dir.part" --omit=dev --no-audit --no-fund --loglevel=error "$bids_validator" >/dev/null
    rm -rf "$bids_dir"
    mv "$bids_dir.part" "$bids_dir"
fi

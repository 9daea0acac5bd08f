#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# tools/package.sh [BUILD_DIR [OUT_DIR]]: the Debian package of the game,
# built as Debian builds a package: with dpkg-buildflags' hardening (every
# feature on), no tests, benchmarks or tools, the game in /usr/games.
# The .deb lands in OUT_DIR (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
out=$(realpath -m "${2:-build}")
mkdir -p "$out"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DLUOKAPO_DEBIAN_LAYOUT=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build "$build" -j "$(nproc)" --target luokapo luokapo-docs
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
ls "$out"/luokapo_*.deb

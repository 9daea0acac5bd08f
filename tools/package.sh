#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# tools/package.sh [BUILD_DIR [OUT_DIR]]: the Debian package of the game,
# built as Debian builds a package: with dpkg-buildflags' hardening (every
# feature on), no tests, benchmarks or tools, the game in /usr/games.
# The .deb lands in OUT_DIR (default build/).
#
# Every build of one commit gives the same bytes, wherever it is built, by
# whom and when: the dates inside are the newest changelog entry's
# (SOURCE_DATE_EPOCH, which the compiler's resources and CPack honour), the
# folders of the build are mapped away in what the compiler writes, and the
# modes follow no umask but this one.
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022
build=$(realpath -m "${1:-build-package}")
out=$(realpath -m "${2:-build}")
mkdir -p "$out"

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(tools/release-date.sh)}
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags maps the source folder (this one) to "."; the build folder
# may lie anywhere, so it is mapped too, to a name of its own.
map="-ffile-prefix-map=$build=build"
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS) $map"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $map"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DLUOKAPO_DEBIAN_LAYOUT=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build "$build" -j "$(nproc)" --target luokapo luokapo-docs
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
ls "$out"/luokapo_*.deb

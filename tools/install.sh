#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# tools/install.sh BUILD PREFIX LIST: installs what BUILD has built under
# PREFIX (staged under $DESTDIR when set) and writes to LIST every file it
# put down, DESTDIR included, for tools/uninstall.sh.
set -euo pipefail
build=$1 prefix=$2 list=$3
DESTDIR=${DESTDIR:-} cmake --install "$build" --prefix "$prefix"
sed "s|^|${DESTDIR:-}|" "$build/install_manifest.txt" >"$list"

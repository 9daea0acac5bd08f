#!/bin/sh
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# tools/release-date.sh [CHANGELOG]: the date of the newest changelog entry
# (of packaging/changelog by default), in seconds since 1970. Every date a release carries (the package's files, the manual
# page, the source tarball, the pictures compiled into the game) is this one.
set -eu
changelog=${1:-$(dirname "$0")/../packaging/changelog}
stamp=$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n 1)
[ -n "$stamp" ] || { echo "release-date: no dated entry in $changelog" >&2; exit 1; }
date -d "$stamp" +%s

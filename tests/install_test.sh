#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# `make install` into a staging folder lays out every file, and the desktop
# entry and the metainfo pass their validators.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

failed=0
check() { if [[ -e "$stage/usr/$1" ]]; then :; else echo "FAIL: missing /usr/$1" >&2; failed=1; fi; }
check bin/luokapo
check share/applications/org.luokapo.luokapo.desktop
check share/metainfo/org.luokapo.luokapo.metainfo.xml
for size in 16 24 32 48 64 72 96 128; do
    check "share/icons/hicolor/${size}x${size}/apps/org.luokapo.luokapo.png"
done
[[ -x "$stage/usr/bin/luokapo" ]] || { echo "FAIL: luokapo is not executable" >&2; failed=1; }
# Nothing else: no test tools, no headers.
extra=$(cd "$stage" && find . -type f | grep -v -E '^\./usr/(bin/luokapo|share/(applications|metainfo|icons)/)' || true)
[[ -z $extra ]] || { echo "FAIL: unexpected files: $extra" >&2; failed=1; }

desktop-file-validate "$stage/usr/share/applications/org.luokapo.luokapo.desktop" || failed=1
appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/org.luokapo.luokapo.metainfo.xml" >/dev/null || {
    appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/org.luokapo.luokapo.metainfo.xml" >&2
    failed=1
}
grep -q '^Icon=org.luokapo.luokapo$' "$stage/usr/share/applications/org.luokapo.luokapo.desktop" || failed=1
grep -q '^Categories=Game;ArcadeGame;$' "$stage/usr/share/applications/org.luokapo.luokapo.desktop" || failed=1

if (( failed )); then echo "install: 0 passed, 1 failed"; exit 1; fi
echo "install: 1 passed, 0 failed"

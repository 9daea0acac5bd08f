#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# An install into a staging folder (as `make install` does it) lays out every
# file, the desktop entry and the metainfo pass their validators, and the
# uninstall (as `make uninstall` does it) takes every file away again.
set -euo pipefail
build=$1
src=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage/root" "$src/tools/install.sh" "$build" /usr "$stage/installed" >/dev/null

failed=0
root=$stage/root/usr
check() { if [[ -e "$root/$1" ]]; then :; else echo "FAIL: missing /usr/$1" >&2; failed=1; fi; }
check bin/luokapo
check share/applications/org.luokapo.luokapo.desktop
check share/metainfo/org.luokapo.luokapo.metainfo.xml
check share/man/man6/luokapo.6.gz
check share/doc/luokapo/copyright
check share/doc/luokapo/changelog.gz
check share/doc/luokapo/trials-sidecar.json
check share/mime/packages/org.luokapo.luokapo.xml
for size in 16 24 32 48 64 72 96 128; do
    check "share/icons/hicolor/${size}x${size}/apps/org.luokapo.luokapo.png"
    check "share/icons/hicolor/${size}x${size}/mimetypes/application-x-luokapo-game.png"
done
[[ -x "$root/bin/luokapo" ]] || { echo "FAIL: luokapo is not executable" >&2; failed=1; }
# Nothing else: no test tools, no headers, no package-only files.
extra=$(cd "$stage/root" && find . -type f | grep -v -E '^\./usr/(bin/luokapo|share/(applications|metainfo|icons|man/man6|doc/luokapo|mime/packages)/)' || true)
[[ -z $extra ]] || { echo "FAIL: unexpected files: $extra" >&2; failed=1; }
# The installed program has no runpath: it needs none.
if readelf -d "$root/bin/luokapo" | grep -q -E 'R(UN)?PATH'; then
    echo "FAIL: $(readelf -d "$root/bin/luokapo" | grep -E 'R(UN)?PATH')" >&2; failed=1
fi

desktop-file-validate "$root/share/applications/org.luokapo.luokapo.desktop" || failed=1
appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.luokapo.luokapo.metainfo.xml" >/dev/null || {
    appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.luokapo.luokapo.metainfo.xml" >&2
    failed=1
}
grep -q '^Icon=org.luokapo.luokapo$' "$root/share/applications/org.luokapo.luokapo.desktop" || failed=1
grep -q '^Categories=Game;ArcadeGame;$' "$root/share/applications/org.luokapo.luokapo.desktop" || failed=1
grep -q '^Exec=luokapo %f$' "$root/share/applications/org.luokapo.luokapo.desktop" || failed=1
grep -q '^MimeType=application/x-luokapo-game;$' "$root/share/applications/org.luokapo.luokapo.desktop" || failed=1
grep -q '<mediatype>application/x-luokapo-game</mediatype>' "$root/share/metainfo/org.luokapo.luokapo.metainfo.xml" || {
    echo "FAIL: the metainfo provides no game file type" >&2; failed=1; }
# The file type as shared-mime-info reads it: a database made from it alone
# knows the type.
mkdir -p "$stage/mime/packages" && cp "$root/share/mime/packages/org.luokapo.luokapo.xml" "$stage/mime/packages/"
update-mime-database "$stage/mime" 2>/dev/null && grep -q '^application/x-luokapo-game$' "$stage/mime/types" || {
    echo "FAIL: shared-mime-info does not take the game file type" >&2; failed=1; }

# Uninstall: every file gone, and the game's own document folder with them.
"$src/tools/uninstall.sh" "$stage/installed" >/dev/null
left=$(cd "$stage/root" && find . -type f)
[[ -z $left ]] || { echo "FAIL: left after uninstall: $left" >&2; failed=1; }
[[ ! -e $root/share/doc/luokapo ]] || { echo "FAIL: /usr/share/doc/luokapo left after uninstall" >&2; failed=1; }

if (( failed )); then echo "install: 0 passed, 1 failed"; exit 1; fi
echo "install: 1 passed, 0 failed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The Debian package as `make package` builds it: lintian --pedantic finds no
# error and no warning beyond the overrides the package carries with their
# reasons; the game lies in /usr/games with no runpath and with bind-now; the
# licence, changelog and manual page travel with it; the manual page renders
# without a warning; the translations are only recommended; and the
# changelog, the package, the metainfo and the program agree on the version.
set -uo pipefail
src=$1
pkgbuild=$2
fail() { echo "FAIL: $*" >&2; echo "package: 0 passed, 1 failed"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$src/tools/package.sh" "$pkgbuild" "$out/deb" >"$out/build.log" 2>&1 || fail "the package did not build: $(tail -n 20 "$out/build.log")"
deb=$(ls "$out"/deb/luokapo_*.deb)

lintian -I --pedantic --show-overrides "$deb" >"$out/lintian" 2>/dev/null
echo "lintian -I --pedantic $(basename "$deb"):"
sed 's/^/  /' "$out/lintian"
grep -E '^[EW]: ' "$out/lintian" && fail "lintian reports errors or warnings"

dpkg-deb -c "$deb" | awk '{print $6}' >"$out/files"
for f in ./usr/games/luokapo ./usr/share/doc/luokapo/copyright ./usr/share/doc/luokapo/changelog.gz \
         ./usr/share/man/man6/luokapo.6.gz ./usr/share/applications/org.luokapo.luokapo.desktop \
         ./usr/share/lintian/overrides/luokapo ./usr/share/mime/packages/org.luokapo.luokapo.xml \
         ./usr/share/doc/luokapo/trials-sidecar.json \
         ./usr/share/icons/hicolor/48x48/mimetypes/application-x-luokapo-game.png; do
    grep -qx -- "$f" "$out/files" || fail "$f is not in the package"
done
grep -q '^\./usr/bin/' "$out/files" && fail "the package puts files in /usr/bin"

# Nothing of the build's own moment or builder: every file dated by the
# changelog, owned by root, with the modes the package gives it.
release=$(date -u -d "@$("$src/tools/release-date.sh")" '+%Y-%m-%d %H:%M:%S')
dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time >"$out/listing"
grep -q ' \./usr/games/luokapo$' "$out/listing" || fail "cannot list the package's files"
odd=$(awk -v when="$release" '$2 != "root/root" || $4 " " $5 != when ||
        ($1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/)' "$out/listing")
[[ -z $odd ]] || fail "files not dated $release, owned by root, 755 or 644: $odd"

dpkg-deb -x "$deb" "$out/root"
dynamic=$(readelf -d "$out/root/usr/games/luokapo")
grep -q -E 'R(UN)?PATH' <<<"$dynamic" && fail "the game has a runpath: $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
grep -q 'BIND_NOW' <<<"$dynamic" || fail "the game is not linked with -z now"
readelf -S "$out/root/usr/games/luokapo" | grep -q '\.comment' && fail "the game keeps its .comment section"

depends=$(dpkg-deb -f "$deb" Depends) recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'qt6-translations-l10n' <<<"$depends" && fail "the translations are a hard dependency: $depends"
grep -q 'qt6-translations-l10n' <<<"$recommends" || fail "the translations are not recommended: $recommends"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "section $(dpkg-deb -f "$deb" Section)"

page=$out/root/usr/share/man/man6/luokapo.6.gz
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "the manual page renders with warnings: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for words in 'luokapo(6)' '--records' '--help' '--version' 'records.sqlite' 'EXIT STATUS' 'usage error'; do
    grep -qF -- "$words" <<<"$text" || fail "the manual page does not mention $words"
done

version=$(dpkg-parsechangelog -l "$src/packaging/changelog" -S Version)
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package $(dpkg-deb -f "$deb" Version), changelog $version"
grep -q "<release version=\"$version\"" "$src/assets/org.luokapo.luokapo.metainfo.xml" || fail "the metainfo has no release $version"
[[ $("$out/root/usr/games/luokapo" --version) == "luokapo $version" ]] || fail "the game says $("$out/root/usr/games/luokapo" --version)"
zcmp -s "$out/root/usr/share/doc/luokapo/changelog.gz" "$src/packaging/changelog" || fail "the packaged changelog is not the repository's"
echo "package: 1 passed, 0 failed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# tools/dist.sh [OUT_DIR]: the source release, luokapo-VERSION.tar.gz, made
# from the committed tree (HEAD) into OUT_DIR (default build/). The same
# commit always gives the same bytes: names sorted, owners root, modes 644 or
# 755, every date the newest changelog entry's, gzip without a name or time.
# What it unpacks to builds and tests without git.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build}")
git rev-parse --verify -q HEAD >/dev/null 2>&1 ||
    { echo "dist: needs the git checkout: the tarball is made from the committed tree" >&2; exit 1; }
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
    echo "dist: note: changes not yet committed are left out" >&2

version=$(sed -n '1s/^luokapo (\([^)]*\)).*/\1/p' packaging/changelog)
[[ -n $version ]] || { echo "dist: no version in packaging/changelog" >&2; exit 1; }
epoch=$(tools/release-date.sh)
name=luokapo-$version

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
git archive --format=tar --prefix="$name/" HEAD | tar -x -C "$tree"
mkdir -p "$out"
LC_ALL=C tar -C "$tree" --create --format=gnu --sort=name --mtime="@$epoch" \
    --owner=0 --group=0 --numeric-owner --mode=u+rwX,go=rX "$name" |
    gzip -9n >"$out/$name.tar.gz.tmp"
mv "$out/$name.tar.gz.tmp" "$out/$name.tar.gz"
echo "$out/$name.tar.gz"

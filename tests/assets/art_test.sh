#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The committed pictures are what the art generator draws: a change to the
# generator that was not followed by `make art` shows up here.
set -euo pipefail
artgen=$1
committed=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$artgen" "$out" >/dev/null 2>&1
stale=0
for f in "$committed"/*.png; do
    name=$(basename "$f")
    if ! cmp -s "$f" "$out/$name"; then echo "stale: $name (run 'make art')" >&2; stale=1; fi
done
extra=$(cd "$out" && for f in *.png; do [[ -e "$committed/$f" ]] || echo "$f"; done)
[[ -z $extra ]] || { echo "not committed: $extra" >&2; stale=1; }
if (( stale )); then echo "art: 0 passed, 1 failed"; exit 1; fi
echo "art: 1 passed, 0 failed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The records window and a game's page on a real X server, at 1x on a
# laptop's 1366 x 768 and at 2x on 2732 x 1536, over histories of one game,
# 26, 10 000 and 100 000, grown from real games played through the driver:
# tests/views_probe.cpp checks each.
set -euo pipefail
drive=$1 probe=$2 history=$3
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# One game alone, then eight programs' worth grown to the longer histories.
mkdir -p "$work/one" "$work/source"
printf '%s\n' "release title.start" "release game.start" "draw 0.9 0.5" "tick" "click game.cell4" \
    "draw 0.2 0.1" "tick" "release game.exit" |
    XDG_DATA_HOME=$work/one QT_QPA_PLATFORM=offscreen "$drive" --record >/dev/null
QT_QPA_PLATFORM=offscreen /usr/bin/python3 "$history" record "$drive" "$work/source" 1
for n in 26 10000 100000; do
    /usr/bin/python3 "$history" grow "$work/source/luokapo/records.sqlite" "$work/h$n.sqlite" "$n"
done

for scale in 1 2; do
    for n in 1 26 10000 100000; do
        # Each on a server of its own, the screen's size in its pixels.
        out=$(
            export LUOKAPO_SCREEN=$((1366 * scale))x$((768 * scale))
            source "$here/xvfb_lib.sh"
            mkdir -p "$XDG_DATA_HOME/luokapo"
            if [[ $n == 1 ]]; then cp "$work/one/luokapo/records.sqlite" "$XDG_DATA_HOME/luokapo/"
            else cp "$work/h$n.sqlite" "$XDG_DATA_HOME/luokapo/records.sqlite"; fi
            QT_SCALE_FACTOR=$scale timeout 120 "$probe" 2>&1
        ) || fail "$n games at ${scale}x: $out"
        echo "$n games at ${scale}x: $out"
    done
done
echo "views on Xvfb: 8 passed, 0 failed"

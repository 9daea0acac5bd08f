#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Two copies of the game on one records file, through the driver: started
# together on a damaged file, round after round, each playing a game: both
# games are kept, the damaged file is set aside once, byte for byte, and its
# game taken into the fresh file once; then two
# copies playing several games each at once on a sound file: every game of
# both is kept.
set -euo pipefail
game=$1 drive=$2
rounds=${ROUNDS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
fail() { echo "FAIL: $*" >&2; exit 1; }

# One game: a ball lit and hit, a ring left, then 返回.
one_game() {
    printf 'release title.start\nrelease game.start\n'
    printf 'draw 0.75 0.5\ntick\nclick game.cell4\ndraw 0.25 0.1\ntick\nclick game.back\n'
}
games() { for _ in $(seq "$1"); do one_game; done; }

# The damaged file: a real one whose header is no longer SQLite's.
mkdir -p "$work/source"
one_game | XDG_DATA_HOME=$work/source "$drive" --record >/dev/null
damaged=$work/damaged.sqlite
cp "$work/source/luokapo/records.sqlite" "$damaged"
printf 'not a records file' | dd of="$damaged" bs=1 conv=notrunc status=none

for round in $(seq "$rounds"); do
    home=$work/round-$round
    mkdir -p "$home/luokapo"
    cp "$damaged" "$home/luokapo/records.sqlite"
    one_game | XDG_DATA_HOME=$home "$drive" --record >/dev/null 2>"$home/a.err" &
    a=$!
    one_game | XDG_DATA_HOME=$home "$drive" --record >/dev/null 2>"$home/b.err" &
    b=$!
    wait "$a" || fail "round $round: the first copy failed: $(cat "$home/a.err")"
    wait "$b" || fail "round $round: the second copy failed: $(cat "$home/b.err")"
    # Both games, and the one game the damaged file holds whole, taken once.
    kept=$(XDG_DATA_HOME=$home "$game" --records | wc -l)
    ((kept == 3)) || fail "round $round: $kept games kept of 3; $(cat "$home/a.err" "$home/b.err")"
    mapfile -t asides < <(find "$home/luokapo" -name 'records.sqlite.damaged-*' ! -name '*-wal' ! -name '*-shm')
    ((${#asides[@]} == 1)) || fail "round $round: ${#asides[@]} files set aside: ${asides[*]}"
    cmp -s "${asides[0]}" "$damaged" || fail "round $round: the file set aside is not the damaged one"
done
echo "two copies started together on a damaged file: $rounds rounds, both games kept, one copy set aside and its game taken once in each"

home=$work/together
games 6 | XDG_DATA_HOME=$home "$drive" --record >/dev/null 2>"$work/a.err" &
a=$!
games 6 | XDG_DATA_HOME=$home "$drive" --record >/dev/null 2>"$work/b.err" &
b=$!
wait "$a" || fail "a copy failed: $(cat "$work/a.err")"
wait "$b" || fail "a copy failed: $(cat "$work/b.err")"
kept=$(XDG_DATA_HOME=$home "$game" --records | wc -l)
((kept == 12)) || fail "two copies of six games each: $kept games kept"
echo "two copies playing at once: 12 games of 12 kept"

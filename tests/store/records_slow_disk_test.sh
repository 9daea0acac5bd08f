#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Nothing recorded is lost at the end when the disk is slow: the records
# file's first open held back 0.3 s and each of its writes 0.1 s, every way
# out of the driven game, and time up, still has the game in the file, and
# the file is left whole on its own. A disk that never answers is given up
# on after some seconds, with one line on standard error saying what is
# lost.
set -euo pipefail
drive=$1
game=$2
shim=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
# A sanitized build's runtime must come first; the shim goes before it.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

# Three balls, each hit; then the way out.
play() {
    echo "release title.start"
    echo "release game.start"
    for at in "0.05 0" "0.5 4" "0.95 8"; do
        set -- "$1" $at
        echo "draw 0.9 $2"
        echo "tick"
        echo "click game.cell$3"
    done
    case $1 in
    game-button) echo "release game.exit" ;;
    game-menu) echo "menu game.tuichu" ;;
    game-close) echo "close game" ;;
    title-button) echo "release game.back"; echo "release title.exit" ;;
    title-menu) echo "release game.back"; echo "menu title.tuichu" ;;
    title-close) echo "release game.back"; echo "close title" ;;
    end-of-input) ;;
    time-up)
        for _ in $(seq 57); do
            echo "draw 0.9 0.5"
            echo "tick"
            echo "click game.cell4"
        done
        ;;
    esac
}

passed=0
for way in game-button game-menu game-close title-button title-menu title-close end-of-input time-up; do
    export XDG_DATA_HOME=$work/$way
    play "$way" >"$work/$way.scn"
    LD_PRELOAD=$shim LUOKAPO_SLOW_OPEN_MS=300 LUOKAPO_SLOW_WRITE_MS=100 \
        "$drive" --record <"$work/$way.scn" >"$work/$way.out" 2>"$work/$way.err" || fail "$way: the driver failed"
    ! grep -q "not recorded" "$work/$way.err" || fail "$way: $(cat "$work/$way.err")"
    "$game" --records >"$work/$way.jsonl"
    /usr/bin/python3 - "$way" "$work/$way.jsonl" <<'PY' || fail "$way: the records are not whole"
import json, sys
way, path = sys.argv[1], sys.argv[2]
games = [json.loads(line) for line in open(path)]
assert len(games) == 1, games
g = games[0]
want = {"game-button": "exit", "game-menu": "exit", "game-close": "exit", "end-of-input": "exit",
        "title-button": "back", "title-menu": "back", "title-close": "back", "time-up": "time-up"}[way]
assert g["end"] == want, g
assert g["cells"][:3] == [1, 5, 9], g
assert len(g["hits"]) == (3 if way != "time-up" else 59), g
PY
    wal=$XDG_DATA_HOME/luokapo/records.sqlite-wal
    [[ ! -s $wal ]] || fail "$way: the log beside the file still holds $(stat -c %s "$wal") bytes"
    passed=$((passed + 1))
done
echo "slow disk: every way out kept its game ($passed ways)"

# A disk that never answers: the program still ends, and says what is lost.
export XDG_DATA_HOME=$work/stuck
LD_PRELOAD=$shim LUOKAPO_SLOW_GATE=$work/never \
    "$drive" --record <"$work/game-button.scn" >/dev/null 2>"$work/stuck.err" || fail "stuck disk: the driver failed"
n=$(grep -c "^luokapo: " "$work/stuck.err" || true)
[[ $n == 1 ]] || fail "stuck disk: standard error says: $(cat "$work/stuck.err")"
grep -q "took more than 10 s to write; 1 game is not recorded" "$work/stuck.err" || fail "stuck disk: $(cat "$work/stuck.err")"
echo "stuck disk: $(grep '^luokapo: ' "$work/stuck.err")"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# luokapo --replay N against real records files: a game played through the
# driver (a score carried in, the lit cell struck before the first tick, the
# clock stopped by the button and by the records window, a game over) comes
# out as a script that the driver plays to the same score and records as the
# same game; no such game, and a game kept before events were, are one line
# on standard error and status 1, with nothing on standard output.
set -uo pipefail
drive=$1 game=$2 data=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=offscreen

records() { XDG_DATA_HOME=$1 "$game" --records; }
one_line_and_1() { # what it is about, then the command
    local about=$1; shift
    "$@" >"$work/out" 2>"$work/err"; local rc=$?
    (( rc == 1 )) || fail "$about: exit $rc, not 1"
    [[ $(wc -l <"$work/err") -eq 1 && ! -s $work/out ]] || fail "$about: said $(cat "$work/err") / $(cat "$work/out")"
    echo "$about: $(cat "$work/err")"
}

one_line_and_1 "nothing recorded" env XDG_DATA_HOME="$work/none" "$game" --replay 1
[[ ! -e $work/none ]] || fail "--replay made files"

# A game that began with 200 carried in and the ball the game before left lit.
XDG_DATA_HOME=$work/played "$drive" --record >/dev/null <<'SCN' || fail "the driver could not record the games"
draw 0.9 0.05 0.9 0.2 0.9 0.5
release title.start
click game.start
tick
click game.cell0
tick
click game.cell1
tick
menu game.kaishi
click game.cell4
draw 0.9 0.95 0.2 0.7 0.1 0.35
tick
click game.pause
click game.pause
click game.cell8
menu game.chengjijilu
click game.pause
tick
click game.cell6
tick
click game.cell3
SCN
records "$work/played" >"$work/played.json" || fail "--records"
[[ $(wc -l <"$work/played.json") -eq 2 ]] || fail "two games were to be recorded: $(cat "$work/played.json")"
kept=$(sed -n 2p "$work/played.json")
grep -q '"carried":200' <<<"$kept" && grep -q '"end":"game-over"' <<<"$kept" || fail "the second game is not the one meant: $kept"

XDG_DATA_HOME=$work/played "$game" --replay 2 >"$work/script" 2>"$work/err" || fail "--replay 2: $(cat "$work/err")"
[[ ! -s $work/err ]] || fail "--replay 2 said: $(cat "$work/err")"
XDG_DATA_HOME=$work/again "$drive" --record <"$work/script" >"$work/again.out" || fail "the driver failed on the script"
python3 - "$work/again.out" "$kept" "$(records "$work/again" | tail -n 1)" <<'PY' || fail "the script did not play the same game"
import json, sys
states = [json.loads(l) for l in open(sys.argv[1]) if '"event":"state"' in l]
kept, again = json.loads(sys.argv[2]), json.loads(sys.argv[3])
assert states and states[-1]["game"]["fen"] == kept["score"], (states[-1]["game"]["fen"], kept["score"])
for key in ("score", "carried", "rings", "cells", "end"):
    assert again[key] == kept[key], (key, again[key], kept[key])
assert len(again["hits"]) == len(kept["hits"])
print("replayed: score %d (%d carried), %d hits, %d rings, cells %s, %s"
      % (kept["score"], kept["carried"], len(kept["hits"]), kept["rings"], kept["cells"], kept["end"]))
PY
one_line_and_1 "past the last game" env XDG_DATA_HOME="$work/played" "$game" --replay 3

# The game before it in its program kept without its course: the script
# cannot play the run, says so in its first line, and still ends on the
# game's own figures from a warm-up of its own.
mkdir -p "$work/lacking/luokapo"
cp "$work/played/luokapo/records.sqlite" "$work/lacking/luokapo/"
python3 -c 'import sqlite3, sys; d = sqlite3.connect(sys.argv[1]); d.execute("DELETE FROM courses WHERE game_id = (SELECT min(id) FROM games)"); d.commit()' \
    "$work/lacking/luokapo/records.sqlite" || fail "could not take the first game's course away"
XDG_DATA_HOME=$work/lacking "$game" --replay 2 >"$work/script" 2>"$work/err" || fail "--replay 2 without the first course: $(cat "$work/err")"
head -n 1 "$work/script" | grep -q '^# not exact: ' || fail "the script does not say first that it is not exact: $(head -n 3 "$work/script")"
XDG_DATA_HOME=$work/lacking-again "$drive" --record <"$work/script" >/dev/null || fail "the driver failed on the script that is not exact"
again=$(records "$work/lacking-again" | tail -n 1)
for key in '"score":[0-9-]*' '"carried":[0-9]*' '"cells":\[[0-9,]*\]' '"end":"[a-z-]*"'; do
    [[ $(grep -o "$key" <<<"$again") == "$(grep -o "$key" <<<"$kept")" ]] || fail "not exact, yet not the same game: $again against $kept"
done
echo "a game whose run lacks a course: said so in the script's first line, same score, carried score, cells and end"

# A file of the version before events were kept.
mkdir -p "$work/old/luokapo"
python3 -c 'import sqlite3, sys; sqlite3.connect(sys.argv[1]).executescript(open(sys.argv[2]).read())' \
    "$work/old/luokapo/records.sqlite" "$data/records-v3.sql" || fail "could not make the old file"
before=$(sha256sum "$work/old/luokapo/records.sqlite")
one_line_and_1 "a game kept before events were" env XDG_DATA_HOME="$work/old" "$game" --replay 1
grep -q "earlier version" "$work/err" || fail "the old game's line does not say why: $(cat "$work/err")"
[[ $(sha256sum "$work/old/luokapo/records.sqlite") == "$before" ]] || fail "--replay changed the file"
echo "replay command — 1 passed, 0 failed"

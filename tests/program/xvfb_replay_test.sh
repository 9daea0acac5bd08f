#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# A game played through the real windows on Xvfb (the hit probe presses a few
# balls as they arrive, then the exit button ends it) is opened on its page
# from the records window on the same server and replayed to its end at twice
# its pace: the replay's last board and score are the recorded ones, and the
# rules never part from the course.
set -euo pipefail
game=$1
probe=$2
page=$3
source "$(dirname "$0")/xvfb_lib.sh"

start_game "$game"
to_game
win=$(window '^zedera1vi$')
press_game_start
timeout 60 "$probe" "$win" play 250 30 3 >"$xdg/presses" || fail "the probe saw no ball, or could not press"
press_game_exit
ended_within_a_second || fail "the program did not end"
"$game" --records >"$xdg/records"
[[ $(wc -l <"$xdg/records") -eq 1 ]] || fail "one game was to be recorded: $(cat "$xdg/records")"
"$game" --replay 1 >"$xdg/script" || fail "--replay 1 failed"

timeout 150 "$page" >"$xdg/replayed" || fail "the page did not open, or its replay did not end"
cat "$xdg/replayed"
# The board the game was left on: the last tick's cell with its face, or
# what a strike on it left (the ring's face after a hit, nothing after a
# ring struck); every other cell blank.
/usr/bin/python3 - "$xdg/records" "$xdg/script" "$xdg/replayed" <<'PY' || fail "the replay did not end as the game did"
import json, re, sys
g = json.loads(open(sys.argv[1]).read())
script = open(sys.argv[2]).read().split("\n")
got = dict(kv.split("=", 1) for kv in open(sys.argv[3]).read().split())
faces = [int(f) for f in got["faces"].strip(",").split(",")]
assert got["mismatch"] == "0", got
assert int(got["fen"]) == g["score"], (got, g["score"])
assert int(got["ticks"]) == g["ticks"], (got, g["ticks"])
# The last tick's draws and whether a strike followed, from the game's script.
last_draw, struck = None, None
for line in script:
    if line.startswith("draw "):
        last_draw, struck = [float(v) for v in line.split()[1:3]], None
    elif line.startswith("click game.cell"):
        struck = int(line[len("click game.cell"):])
ball = last_draw[0] > 0.5
cell = min(8, int(last_draw[1] * 9))
want = [1003] * 9
want[cell] = (1002 if ball else 1003) if struck is not None else (1001 if ball else 1002)
assert faces == want, (faces, want)
print("replayed to the recorded end: score %d, %d ticks, %d hits, board %s" % (g["score"], g["ticks"], len(g["hits"]), faces))
PY
echo "replay on Xvfb: 1 passed, 0 failed"

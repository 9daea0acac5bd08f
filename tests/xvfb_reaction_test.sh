#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Reaction times checked from outside: on Xvfb, a probe watches the game
# window for a ball's pixels and presses on it some time after they arrive;
# the times the game records (luokapo --records) must be within 2 ms of what
# the probe measured, for every ball.
set -euo pipefail
game=$1
probe=$2
source "$(dirname "$0")/xvfb_lib.sh"

start_game "$game"
to_game
# The game window's start button (client at 266, 114; box at 80, 288).
xdotool mousemove $((266 + 80 + 44)) $((114 + 288 + 19)) click 1
measured=$(timeout 60 "$probe" 3 "$((150 + RANDOM % 200))") || fail "the probe saw no ball, or could not press"
# Exit: the game window's exit button; what is recorded is written first.
xdotool mousemove $((266 + 248 + 44)) $((114 + 344 + 19)) click 1
ended_within_a_second || fail "the program did not end on exit"
recorded=$("$game" --records)
/usr/bin/python3 - "$measured" "$recorded" <<'PY' || fail "recorded reaction times are off"
import json, sys
measured = [float(v) for v in sys.argv[1].split()]
games = [json.loads(line) for line in sys.argv[2].splitlines()]
assert len(games) == 1, games
hits = games[0]["hits"]
assert len(hits) == len(measured), (hits, measured)
for got, want in zip(hits, measured):
    print("measured from outside %.2f ms, recorded %s ms" % (want, got))
    assert got is not None and abs(got - want) <= 2, (got, want)
PY
echo "reaction times: recorded within 2 ms of the outside measure — 1 passed, 0 failed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# A press counts on the board it was made on, however late the game gets
# round to it. The game is stopped (SIGSTOP) before a press and release on
# the lit ball and continued only once the next tick is long due: the hit
# counts, with its time. Then it is stopped before the next ball is pressed,
# the tick's due time passes, and only then come the press and the release:
# that ball is not hit (the tick came first).
set -euo pipefail
game=$1
probe=$2
source "$(dirname "$0")/xvfb_lib.sh"

start_game "$game"
to_game
win=$(window '^zedera1vi$')
press_game_start
timeout 30 "$probe" "$win" stop "$game_pid" >"$xdg/presses" || fail "the probe saw no ball, or could not press"
timeout 30 "$probe" "$win" late "$game_pid" >"$xdg/late" || fail "the probe saw no second ball"
sleep 0.3
press_game_exit
ended_within_a_second || fail "the program did not end on exit"
"$game" --records >"$xdg/records"
cat "$xdg/presses" "$xdg/late"
check_hits "$xdg/presses" "$xdg/records" <<'PY' || fail "the press made before the tick was due, or the one after it, was counted wrongly"
assert g["score"] == 100, g              # the one hit, nothing more
assert g["missed"] >= 1, g               # the ball pressed too late was left unhit
PY
echo "presses before the tick count, after it do not — 1 passed, 0 failed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# A whole game to time up on a busy machine: two busy loops run beside the
# game while a probe presses every ball of the fixed draw sequence 120 ms
# after its pixels arrive, holding the button 30 ms (the probe, the player's
# hand, runs ahead of the busy loops where the system allows it). Every ball
# pressed and released before the next tick was due counts, every recorded
# time is the X server's, and a ball pressed after that (the last ticks come
# 200 and some 80 ms apart) is not hit.
set -euo pipefail
game=$1
probe=$2
source "$(dirname "$0")/xvfb_lib.sh"

busy=()
for _ in 1 2; do
    sh -c 'while :; do :; done' &
    busy+=($!)
done
trap 'kill "${busy[@]}" 2>/dev/null || true; cleanup' EXIT

# The game logs each tick's due time.
export QT_LOGGING_RULES="luokapo.timing.debug=true"
start_game "$game"
to_game
win=$(window '^zedera1vi$')
press_game_start
hand=()
chrt -f 10 true 2>/dev/null && hand=(chrt -f 10)
timeout 150 "${hand[@]}" "$probe" "$win" play 120 30 >"$xdg/presses" || fail "the probe could not play"
box=$(window '^结束$')
[[ -n $box ]] || fail "no time-up box after the game"
xdotool windowfocus --sync "$box" key Return
ended_within_a_second || fail "the program did not end after time up"
"$game" --records >"$xdg/records"
GAME_LOG=$xdg/game.log check_hits "$xdg/presses" "$xdg/records" <<'PY' || fail "a press was lost, or timed wrong"
assert g["end"] == "time-up" and g["ticks"] == 60, g
assert g["score"] == 100 * len(hits) and g["rings"] == 0, g
assert len(hits) >= 12, g
PY
echo "every press of a whole game counted under load — 1 passed, 0 failed"

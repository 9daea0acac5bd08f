#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Reaction times checked from outside on Xvfb, by the X server's own clock:
# a probe sees each ball arrive by the server's stamp on its drawing and
# presses on it a while later; every recorded time is the server's time of
# the press less that of the drawing, whatever the machine's load. With no
# compositing manager the onset is the server's ("server"); with one
# ("_NET_WM_CM_S0" owned), the record says the screen may show it later.
set -euo pipefail
game=$1
probe=$2
source "$(dirname "$0")/xvfb_lib.sh"

for cm in none owned; do
    rm -rf "$XDG_DATA_HOME"
    cm_pid=""
    if [[ $cm == owned ]]; then
        "$probe" - compositor >"$xdg/cm.out" &
        cm_pid=$!
        for _ in $(seq 50); do [[ -s $xdg/cm.out ]] && break; sleep 0.1; done
    fi
    start_game "$game"
    to_game
    win=$(window '^zedera1vi$')
    press_game_start
    timeout 60 "$probe" "$win" play "$((150 + RANDOM % 200))" 20 3 >"$xdg/presses" || fail "the probe saw no ball, or could not press"
    press_game_exit
    ended_within_a_second || fail "the program did not end on exit"
    [[ -n $cm_pid ]] && kill "$cm_pid"
    "$game" --records >"$xdg/records"
    want=$([[ $cm == none ]] && echo server || echo composited)
    check_hits "$xdg/presses" "$xdg/records" <<PY || fail "recorded reaction times are off (compositing manager: $cm)"
assert g["onset"] == "$want", g
PY
done
echo "reaction times: recorded as the X server timed them — 1 passed, 0 failed"

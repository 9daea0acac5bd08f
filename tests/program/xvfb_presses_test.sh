#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Presses and reaction times checked from outside on Xvfb, by the X server's
# own clock: a probe sees each ball arrive by the server's stamp on its
# drawing and presses on it; every recorded time must be the server's time
# of the press less that of the drawing, and a press counts on the board it
# was made on, whatever the machine's load. One table of ways to play, one
# row a test:
#
#   reaction    a few balls pressed 150–350 ms after they arrive, with no
#               compositing manager (onset "server") and with one
#               (_NET_WM_CM_S0 owned: "composited", the screen may show
#               the drawing later)
#   stopped     the game stopped (SIGSTOP) before a press and release on the
#               lit ball and continued once the next tick is long due: the
#               hit counts, with its time; then stopped before the next ball
#               is pressed until the tick is due: that ball is not hit
#   under-load  a whole game to time up beside two busy loops, every ball of
#               the fixed draw sequence pressed 120 ms after its pixels
#               arrive and held 30 ms: every press made before the next tick
#               was due counts, one made after it (the last ticks come 200
#               and some 80 ms apart) does not
set -euo pipefail
game=$1
probe=$2
row=$3
source "$(dirname "$0")/xvfb_lib.sh"

# Plays the row's game on the game window `win`; presses go to $xdg/presses.
play() {
    case $row in
    reaction) timeout 60 "$probe" "$1" play "$((150 + RANDOM % 200))" 20 3 >"$xdg/presses" ;;
    stopped)
        timeout 30 "$probe" "$1" stop "$game_pid" >"$xdg/presses"
        timeout 30 "$probe" "$1" late "$game_pid" >>"$xdg/presses" ;;
    under-load)
        local hand=()
        chrt -f 10 true 2>/dev/null && hand=(chrt -f 10) # the player's hand runs ahead of the busy loops
        timeout 150 "${hand[@]}" "$probe" "$1" play 120 30 >"$xdg/presses" ;;
    esac
}

# How the row's game ends.
finish() {
    case $row in
    under-load)
        box=$(window '^结束$')
        [[ -n $box ]] || fail "no time-up box after the game"
        xdotool windowfocus --sync "$box" key Return ;;
    *) press_game_exit ;;
    esac
}

# What the row's game must show, as Python over `g` and `hits`.
expected() {
    case $row in
    reaction) echo "assert g['onset'] == '$1', g" ;;
    stopped)
        echo "assert g['score'] == 100, g    # the one hit, nothing more"
        echo "assert g['missed'] >= 1, g     # the ball pressed too late was left unhit" ;;
    under-load)
        echo "assert g['end'] == 'time-up' and g['ticks'] == 60, g"
        echo "assert g['score'] == 100 * len(hits) and g['rings'] == 0, g"
        echo "assert len(hits) >= 12, g" ;;
    esac
}

case $row in
reaction) compositors=(none owned) ;;
stopped | under-load) compositors=(none) ;;
*) fail "no such row: $row" ;;
esac
if [[ $row == under-load ]]; then
    busy=()
    for _ in 1 2; do
        sh -c 'while :; do :; done' &
        busy+=($!)
    done
    trap 'kill "${busy[@]}" 2>/dev/null || true; cleanup' EXIT
fi
# The game logs each tick's due time: a press is judged against it.
export QT_LOGGING_RULES="luokapo.timing.debug=true"

for cm in "${compositors[@]}"; do
    rm -rf "$XDG_DATA_HOME"
    cm_pid=""
    if [[ $cm == owned ]]; then
        "$probe" - compositor >"$xdg/cm.out" &
        cm_pid=$!
        for _ in $(seq 100); do [[ -s $xdg/cm.out ]] && break; sleep 0.05; done
        [[ -s $xdg/cm.out ]] || fail "the stand-in compositing manager did not take the selection"
    fi
    start_game "$game"
    to_game
    win=$(window '^zedera1vi$')
    press_game_start
    play "$win" || fail "the probe saw no ball, or could not press"
    finish
    ended_within_a_second || fail "the program did not end"
    [[ -n $cm_pid ]] && kill "$cm_pid"
    "$game" --records >"$xdg/records"
    cat "$xdg/presses"
    want=$([[ $cm == none ]] && echo server || echo composited)
    GAME_LOG=$xdg/game.log check_hits "$xdg/presses" "$xdg/records" <<<"$(expected "$want")" \
        || fail "$row: a press was lost, counted on the wrong board, or timed wrong (compositing manager: $cm)"
done
echo "$row: 1 passed, 0 failed"

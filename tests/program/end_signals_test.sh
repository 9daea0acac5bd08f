#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The program asked to end from outside (SIGTERM, SIGHUP, SIGINT) ends with
# status 0 and leaves its records file closed whole, sealed, its log
# emptied. The file opens as the player first reaches for something (here a
# press on the title window's picture); a game asked to end before that
# ends as well and has made no file at all.
set -uo pipefail
game=$1
source "$(dirname "$0")/xvfb_lib.sh"
for sig in TERM HUP INT; do
    export XDG_DATA_HOME=$xdg/$sig
    file=$XDG_DATA_HOME/luokapo/records.sqlite
    start_game "$game"
    # A press on the title's picture, away from its buttons: nothing
    # happens on the window, and the records file opens.
    xdotool mousemove 300 150 click 1
    give_up=$(( $(date +%s) + 60 ))
    until [[ -f $file ]] || (( $(date +%s) > give_up )); do sleep 0.05; done
    [[ -f $file ]] || fail "$sig: the game never opened its records file: $(cat "$xdg/game.log")"
    # At once: the file is made whole before it is put at its name, and a
    # game asked to end while its records still open ends as well.
    kill -"$sig" "$game_pid"
    wait "$game_pid"
    rc=$?
    game_pid=""
    (( rc == 0 )) || fail "$sig: the game ended with status $rc: $(cat "$xdg/game.log")"
    [[ -f $file.closed ]] || fail "$sig: the file was not closed whole (no seal beside it)"
    [[ ! -s $file-wal ]] || fail "$sig: the log still holds data"
    echo "SIG$sig: ended with status 0, the file sealed"
done
# Ended on the title, untouched: nothing was asked of the records, so no
# file was made.
export XDG_DATA_HOME=$xdg/untouched
start_game "$game"
kill -TERM "$game_pid"
wait "$game_pid"
rc=$?
game_pid=""
(( rc == 0 )) || fail "untouched: the game ended with status $rc: $(cat "$xdg/game.log")"
[[ ! -e $XDG_DATA_HOME/luokapo/records.sqlite ]] || fail "untouched: a records file was made with nothing to keep"
echo "end signals: 1 passed, 0 failed"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Every way out ends the process within a second, leaving nothing running:
# the exit buttons of both windows, the exit item of both menu bars and both
# windows' close boxes. With the records file's disk held, the windows still
# go at once, and the process ends only once its game is in the file.
set -euo pipefail
game=$1
probe=$2
shim=$3
source "$(dirname "$0")/xvfb_lib.sh"

# The 文件 menu of the window titled $1, then its last item, 退出.
menu_exit() {
    local id
    id=$(window "$1")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + 16)) $((Y + 6)) click 1
    # The open menu is a second visible window of the program's class.
    local open=0
    for _ in $(seq 50); do
        open=$(xdotool search --onlyvisible --classname '^luokapo$' 2>/dev/null | wc -l)
        (( open >= 2 )) && break
        sleep 0.1
    done
    (( open >= 2 )) || fail "the 文件 menu did not open"
    xdotool key Up Return
}

passed=0
failed=0
for way in title-button game-button title-menu game-menu title-close game-close; do
    start_game "$game"
    case $way in
    game-*) to_game ;;
    esac
    case $way in
    title-button) xdotool mousemove $((266 + 296 + 44)) $((101 + 392 + 19)) click 1 ;;
    game-button) xdotool mousemove $((266 + 248 + 44)) $((114 + 344 + 19)) click 1 ;;
    title-menu) menu_exit '^洛卡珀$' ;;
    game-menu) menu_exit '^zedera1vi$' ;;
    title-close) "$probe" close "$(window '^洛卡珀$')" ;;
    game-close) "$probe" close "$(window '^zedera1vi$')" ;;
    esac
    if ended_within_a_second; then
        passed=$((passed + 1))
    else
        echo "FAIL: $way did not end the program within a second" >&2
        failed=$((failed + 1))
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=""
    fi
done

# The disk held: every write to the records file waits for the gate.
gate=$xdg/gate
QT_LOGGING_RULES=luokapo.timing.debug=true LD_PRELOAD=$shim LUOKAPO_SLOW_GATE=$gate \
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 "$game" >"$xdg/game.log" 2>&1 &
game_pid=$!
[[ -n $(window "^洛卡珀$") ]] || fail "no window titled 洛卡珀: $(cat "$xdg/game.log")"
to_game
press_game_start
for _ in $(seq 200); do grep -q "fired at" "$xdg/game.log" && break; sleep 0.05; done
grep -q "fired at" "$xdg/game.log" || fail "no tick came"
press_game_exit
for _ in $(seq 200); do
    [[ -z $(xdotool search --onlyvisible --classname '^luokapo$' 2>/dev/null) ]] && break
    sleep 0.05
done
[[ -z $(xdotool search --onlyvisible --classname '^luokapo$' 2>/dev/null) ]] || fail "the windows stayed up"
kill -0 "$game_pid" 2>/dev/null || fail "the program ended before its game was written"
touch "$gate"
wait "$game_pid" || fail "the program failed once the disk answered"
game_pid=""
"$game" --records | grep -q '"end":"exit"' || fail "the game is not in the file: $("$game" --records)"
passed=$((passed + 1))

echo "ways out: $passed passed, $failed failed"
(( failed == 0 ))

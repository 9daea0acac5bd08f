# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Shared by the tests of the real program on Xvfb: a private X server, the
# game started on it, and waits for windows. Source it; it sets a trap.

fail() { echo "FAIL: $*" >&2; exit 1; }

display=""
for n in $(seq 91 140); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n $display ]] || fail "no free X display number"

# The game keeps its records under XDG_DATA_HOME: a folder of the test's own,
# never the player's.
xdg=$(mktemp -d)
export XDG_DATA_HOME=$xdg/data XDG_CONFIG_HOME=$xdg/config XDG_CACHE_HOME=$xdg/cache

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$xdg"
}
trap cleanup EXIT
export DISPLAY=$display
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

# Waits up to 10 s for a visible window whose title matches; prints its id.
window() { timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

start_game() {
    "$1" >"$xdg/game.log" 2>&1 &
    game_pid=$!
    [[ -n $(window "^洛卡珀$") ]] || fail "no window titled 洛卡珀: $(cat "$xdg/game.log")"
    sleep 0.3
}

# The title window's start button (client area at 266, 101; button box at
# 112, 392, 88 x 39): on to the game window.
to_game() {
    xdotool mousemove 422 512 click 1
    [[ -n $(window '^zedera1vi$') ]] || fail "the game window did not appear"
    sleep 0.3
}

# Succeeds when the game's process is gone within a second, with status 0.
ended_within_a_second() {
    for _ in $(seq 20); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$game_pid" 2>/dev/null; then return 1; fi
    wait "$game_pid" || return 1
    game_pid=""
}

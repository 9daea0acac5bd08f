#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The real program on a real X server: start it, find the title window,
# click its start button, see the game window's checkerboard of balls and
# rings by its pixels, click exit, and see the process gone.
set -euo pipefail
game=$1
probe=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

display=""
for n in $(seq 91 140); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n $display ]] || fail "no free X display number"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

"$game" >/dev/null 2>&1 &
game_pid=$!

visible() { timeout 10 xdotool search --sync --onlyvisible --name "$1" >/dev/null 2>&1; }
visible '^洛卡珀$' || fail "no window titled 洛卡珀"
sleep 0.3

# The title window's client area opens at (266, 101); its start button's
# box at (112, 392), 88 x 39.
xdotool mousemove 422 512 click 1
visible '^zedera1vi$' || fail "the game window did not appear"
sleep 0.5

# Each cell's face at client (24 + 80 col, 24 + 80 row) plus its 2-pixel
# border; the game window's client area opens at (266, 114). At (29, 24) of
# a face the ball shows its highlight and the ring its dark hollow.
coords=()
for i in $(seq 0 8); do
    coords+=($((266 + 24 + 80 * (i % 3) + 2 + 29)) $((114 + 24 + 80 * (i / 3) + 2 + 24)))
done
mapfile -t pixels < <("$probe" "${coords[@]}")
[[ ${#pixels[@]} -eq 9 ]] || fail "could not read the screen"
for i in $(seq 0 8); do
    read -r r g b <<<"${pixels[$i]}"
    if (( i % 2 == 0 )); then
        (( r > 200 && g > 200 && b > 240 )) || fail "cell $i should show the ball, reads $r $g $b"
    else
        (( r < 120 && b > 200 )) || fail "cell $i should show the ring, reads $r $g $b"
    fi
done

# Exit: the game window's exit button, box at (248, 344).
xdotool mousemove $((266 + 248 + 44)) $((114 + 344 + 19)) click 1
for _ in $(seq 20); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$game_pid" 2>/dev/null; then fail "the program still runs after exit"; fi
wait "$game_pid" || fail "the program ended with status $?"
game_pid=""
echo "real program: title, checkerboard, exit — 1 passed, 0 failed"

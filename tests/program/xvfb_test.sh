#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The real program on a real X server: start it, find the title window,
# click its start button, see the game window's checkerboard of balls and
# rings by its pixels, click exit, and see the process gone. Both windows
# carry the window class that the desktop entry names as StartupWMClass.
set -euo pipefail
game=$1
probe=$2
desktop_entry=$3
source "$(dirname "$0")/xvfb_lib.sh"

start_game "$game"
to_game

wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[[ -n $wm_class ]] || fail "the desktop entry names no StartupWMClass"
for title in '^洛卡珀$' '^zedera1vi$'; do
    id=$(xdotool search --name "$title" | head -n 1)
    class=$(xprop -id "$id" WM_CLASS)
    [[ $class == "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ]] || fail "window $title: $class, the entry says $wm_class"
done

# Each cell's face at client (24 + 80 col, 24 + 80 row) plus its 2-pixel
# border; the game window's client area opens at (266, 114). At (29, 24) of
# a face the ball shows its highlight and the ring its dark hollow.
coords=()
for i in $(seq 0 8); do
    coords+=($((266 + 24 + 80 * (i % 3) + 2 + 29)) $((114 + 24 + 80 * (i / 3) + 2 + 24)))
done
# The window may still be painting on a busy machine: look for up to 5 s.
checkerboard() {
    mapfile -t pixels < <("$probe" "${coords[@]}")
    [[ ${#pixels[@]} -eq 9 ]] || { why="could not read the screen"; return 1; }
    for i in $(seq 0 8); do
        read -r r g b <<<"${pixels[$i]}"
        if (( i % 2 == 0 )); then
            (( r > 200 && g > 200 && b > 240 )) || { why="cell $i should show the ball, reads $r $g $b"; return 1; }
        else
            (( r < 120 && b > 200 )) || { why="cell $i should show the ring, reads $r $g $b"; return 1; }
        fi
    done
}
why=""
for _ in $(seq 25); do checkerboard && break; sleep 0.2; done
checkerboard || fail "$why"

# Exit: the game window's exit button, box at (248, 344).
xdotool mousemove $((266 + 248 + 44)) $((114 + 344 + 19)) click 1
ended_within_a_second || fail "the program still runs after exit, or failed"
echo "real program: title, checkerboard, exit — 1 passed, 0 failed"

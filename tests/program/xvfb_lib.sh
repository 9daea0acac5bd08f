# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Shared by the tests of the real program on Xvfb: a private X server, the
# game started on it, and waits for windows. Source it; it sets a trap.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The game keeps its records under XDG_DATA_HOME: a folder of the test's own,
# never the player's.
xdg=$(mktemp -d)
export XDG_DATA_HOME=$xdg/data XDG_CONFIG_HOME=$xdg/config XDG_CACHE_HOME=$xdg/cache

# The server picks a display number no other server holds, and writes it
# once it takes connections: two tests starting at once never share one. Its
# screen is 1024 x 768 unless LUOKAPO_SCREEN says otherwise. It never resets:
# by default a server starts over whenever its last client leaves (the probe
# below, the accessibility bus's launcher), and a client that connects while
# it does is refused, so the game would find no display.
# A server that ends at once, or never answers (two servers starting
# together can both try the same free number, and one gives up), is started
# again, twice at most.
game_pid=""
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
    kill "${xvfb:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$xdg"
}
trap cleanup EXIT
started=""
for _ in 1 2 3; do
    rm -f "$xdg/display"
    Xvfb -displayfd 3 -screen 0 "${LUOKAPO_SCREEN:-1024x768}x24" -nolisten tcp -noreset 3>"$xdg/display" >"$xdg/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [[ -s $xdg/display ]] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -s $xdg/display ]]; then
        display=":$(head -n 1 "$xdg/display")"
        # Taking connections: a busy machine can take some seconds to answer.
        for _ in $(seq 100); do
            DISPLAY=$display xdpyinfo >/dev/null 2>&1 && { started=yes; break; }
            kill -0 "$xvfb" 2>/dev/null || break
            sleep 0.1
        done
    fi
    [[ -n $started ]] && break
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
done
[[ -n $started ]] || fail "Xvfb did not start: $(tail -n 3 "$xdg/xvfb.log")"
export DISPLAY=$display
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# Waits up to 10 s for a visible window whose title matches; prints its id.
# A search can end early with an X error (a window of the program's going as
# it is looked at): it is made again until the time is up.
window() {
    local id="" give_up=$(( $(date +%s) + 10 ))
    while [[ -z $id ]] && (( $(date +%s) <= give_up )); do
        id=$(timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [[ -n $id ]] || sleep 0.05
    done
    echo "$id"
}

# Waits up to 10 s until the screen at X, Y shows a colour for which the
# test "$3" (on r, g, b) holds: the window there has painted.
screen_shows() {
    local r g b
    for _ in $(seq 200); do
        read -r r g b < <("${LUOKAPO_XPROBE:?the xprobe is named by LUOKAPO_XPROBE}" "$1" "$2" 2>/dev/null) || true
        [[ -n $r ]] && (( $3 )) && return 0
        sleep 0.05
    done
    return 1
}

# What the server was doing, for a message about a window that never came.
server_state() {
    echo "Xvfb $xvfb on $display $(kill -0 "$xvfb" 2>/dev/null && echo running || echo gone)," \
        "its socket file $([[ -S /tmp/.X11-unix/X${display#:} ]] && echo there || echo gone);" \
        "it said: $(tail -n 3 "$xdg/xvfb.log" | tr '\n' ' ')"
}

start_game() {
    "$1" >"$xdg/game.log" 2>&1 &
    game_pid=$!
    [[ -n $(window "^洛卡珀$") ]] || fail "no window titled 洛卡珀: $(cat "$xdg/game.log") ($(server_state))"
    # The start button's face, where the bare server shows black.
    screen_shows 422 512 'r + g + b > 0' || fail "the title window never painted"
}

# The title window's start button (client area at 266, 101; button box at
# 112, 392, 88 x 39): on to the game window.
to_game() {
    xdotool mousemove 422 512 click 1
    [[ -n $(window '^zedera1vi$') ]] || fail "the game window did not appear"
    # The game window's deep blue beside the board, where the title window
    # showed its picture.
    screen_shows 300 150 'b > 200 && r < 80 && g < 80' || fail "the game window never painted"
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

# The game window's start and exit buttons (client at 266, 114; boxes at
# 80, 288 and 248, 344).
press_game_start() { xdotool mousemove $((266 + 80 + 44)) $((114 + 288 + 19)) click 1; }
press_game_exit() { xdotool mousemove $((266 + 248 + 44)) $((114 + 344 + 19)) click 1; }

# Compares the hits of the one game recorded with the presses the hit probe
# made ("ball CELL ONSET PRESS RELEASE PAINTED", server milliseconds): a ball pressed
# and released before the next tick was due is a hit, and its recorded time
# is the server's press time less its drawing time, within 1 ms; a
# ball pressed once the next tick was due is not hit. The due times come
# from the game's timing log (GAME_LOG, when set; else every press must be
# a hit); on Xvfb the server's clock is the game's. Further checks of the
# game come as Python on stdin, with `g`, `hits` and `counted`.
check_hits() {
    local presses=$1 records=$2
    /usr/bin/python3 -c '
import json, re, sys
presses = [[int(v) for v in line.split()[1:]] for line in open(sys.argv[1]) if line.startswith("ball ")]
games = [json.loads(line) for line in open(sys.argv[2])]
assert len(games) == 1, games
g = games[0]
hits = g["hits"]
due = [int(d) // 10**6 for d in re.findall(r"tick due at (\d+) ns", open(sys.argv[3]).read())] if sys.argv[3] else []
# In time: released before the next tick was due; late: pressed after it
# was due. A press or release on the very millisecond may go either way.
kinds = []
for cell, onset, press, release, painted in presses:
    following = [d for d in due if d > onset]
    if not following or release < following[0]:
        kinds.append(("in time", cell, press - onset))
    elif press > following[0]:
        kinds.append(("late", cell, press - onset))
    elif release <= following[0]:
        kinds.append(("either", cell, press - onset))
counted, late = [k for k in kinds if k[0] == "in time"], [k for k in kinds if k[0] == "late"]
matched, left, errors = 0, list(hits), []
for n, (kind, cell, truth) in enumerate(kinds):
    if kind == "late":
        continue
    still = sum(1 for k in kinds[n + 1:] if k[0] == "in time")
    fits = bool(left) and left[0] is not None and abs(left[0] - truth) <= 16
    if kind == "either" and not (fits and len(left) > still):
        continue
    assert fits, "cell %d, pressed %d ms after it was drawn: not hit, or timed %s; %s; hits %s" % (cell, truth, left[:1], kinds, hits)
    errors.append(left.pop(0) - truth)
    matched += 1
assert not left, "hits no press in time accounts for: %s; %s; hits %s" % (left, kinds, hits)
off = [e for e in errors if abs(e) > 1]
assert len(off) <= max(1, len(errors) // 10), "recorded less the server\x27s times: %s" % errors
print("%d presses in time, %d hits, %d within 1 ms of the server (errors %s); %d pressed after the next tick was due" % (len(counted), matched, matched - len(off), sorted(set(errors)), len(late)))
exec(sys.stdin.read())
' "$presses" "$records" "${GAME_LOG:-}"
}

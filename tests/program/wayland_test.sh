#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The windows on a native Wayland compositor (weston, headless): the real
# program starts and stays up, and both windows open and render through Qt's
# Wayland platform plugin; the compositor hears the app id that ties the
# window to its desktop entry.
set -euo pipefail
game=$1
screenshots=$2
desktop_entry=$3

fail() { echo "FAIL: $*" >&2; echo "wayland: 0 passed, 1 failed"; exit 1; }

export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
# Records go to the test's own folder, never the player's.
export XDG_DATA_HOME=$XDG_RUNTIME_DIR/data XDG_CONFIG_HOME=$XDG_RUNTIME_DIR/config XDG_CACHE_HOME=$XDG_RUNTIME_DIR/cache
out=$(mktemp -d)
weston_pid=""
game_pid=""
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
    [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$XDG_RUNTIME_DIR" "$out"
}
trap cleanup EXIT

# The compositor logs every request its clients make (the proto scope).
weston --backend=headless-backend.so --socket=luokapo-test --idle-time=0 --logger-scopes=log,proto \
    >"$out/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 50); do [[ -S $XDG_RUNTIME_DIR/luokapo-test ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/luokapo-test ]] || fail "weston did not start: $(cat "$out/weston.log")"

export WAYLAND_DISPLAY=luokapo-test QT_QPA_PLATFORM=wayland
unset DISPLAY

"$game" >"$out/game.log" 2>&1 &
game_pid=$!
# Up until its window is on the compositor with its app id, and still up once
# that window has committed a frame of its own.
app_id=$(basename "$desktop_entry" .desktop)
for _ in $(seq 200); do
    grep -q "set_app_id(" "$out/weston.log" && grep -q "wl_surface@[0-9]*\.commit()" "$out/weston.log" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
done
grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$app_id\")" "$out/weston.log" \
    || fail "the window's app id is not $app_id: $(grep -o 'set_app_id([^)]*)' "$out/weston.log" | sort -u); $(cat "$out/game.log")"
kill -0 "$game_pid" 2>/dev/null || fail "the game did not stay up on Wayland: $(cat "$out/game.log")"
# Its event loop answers: asked to end, it ends as its exit button ends it.
kill "$game_pid"
rc=0
wait "$game_pid" || rc=$?
game_pid=""
(( rc == 0 )) || fail "asked to end on Wayland, the game ended with status $rc: $(cat "$out/game.log")"

"$screenshots" "$out" >"$out/shots.log" 2>&1 || fail "the windows did not render on Wayland: $(cat "$out/shots.log")"
for f in title game; do
    [[ -s $out/$f.png ]] || fail "no $f.png"
done
grep -qi 'could not' "$out/shots.log" && fail "$(cat "$out/shots.log")"
echo "wayland: 1 passed, 0 failed"

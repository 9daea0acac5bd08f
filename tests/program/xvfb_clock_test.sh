#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# The X server's stamps are taken only when its clock is this machine's: read
# against Xvfb on this machine's clock, and against Xvfb in a time namespace
# of its own whose clock runs two seconds behind or ahead (as a remote
# display's uptime may), where the old check, which took any stamp up to 3 s
# old, believed every press; and Xwayland is told apart from a bare server.
set -euo pipefail
probe=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
server=""
cleanup() { [[ -n $server ]] && kill "$server" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT

# Prints the probe's line for an Xvfb started by "$@".
read_clock() {
    rm -f "$tmp/display"
    "$@" Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 200); do
        [[ -s $tmp/display ]] && break
        kill -0 "$server" 2>/dev/null || fail "Xvfb did not start under: $*"
        sleep 0.05
    done
    [[ -s $tmp/display ]] || fail "Xvfb did not start under: $*"
    DISPLAY=":$(head -n 1 "$tmp/display")" "$probe"
    kill "$server"
    wait "$server" 2>/dev/null || true
    server=""
}

field() { python3 -c 'import json,sys; v=json.loads(sys.argv[1])[sys.argv[2]]; print(json.dumps(v))' "$1" "$2"; }

here=$(read_clock env)
echo "this machine's clock: $here"
[[ $(field "$here" same) == true ]] || fail "a server on this machine's clock is not trusted: $here"
offset=$(field "$here" offset)
(( offset >= -10 && offset <= 10 )) || fail "offset $offset ms on a server on this machine's clock"
[[ $(field "$here" xwayland) == false ]] || fail "Xvfb taken for Xwayland"

# Xwayland: its clock is this machine's, but what it draws a Wayland
# compositor shows later, which the game must know.
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=luokapo-clock --idle-time=0 --xwayland >"$tmp/weston.log" 2>&1 &
server=$!
for _ in $(seq 200); do
    grep -q 'xserver listening on display' "$tmp/weston.log" && break
    kill -0 "$server" 2>/dev/null || fail "weston did not start: $(cat "$tmp/weston.log")"
    sleep 0.05
done
xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log" | head -n 1)
[[ -n $xdisplay ]] || fail "weston offered no X display: $(cat "$tmp/weston.log")"
xw=$(DISPLAY=$xdisplay WAYLAND_DISPLAY=luokapo-clock "$probe")
echo "Xwayland: $xw"
[[ $(field "$xw" xwayland) == true ]] || fail "Xwayland not told apart: $xw"
[[ $(field "$xw" same) == true ]] || fail "Xwayland's clock is this machine's: $xw"
kill "$server"; wait "$server" 2>/dev/null || true; server=""

if ! unshare -T --monotonic=1 true 2>/dev/null; then
    echo "SKIP: no time namespaces here (unshare -T)"; exit 77
fi
for shift in -2 2; do
    there=$(read_clock unshare -T --monotonic=$shift)
    echo "a clock ${shift} s off: $there"
    [[ $(field "$there" same) == false ]] || fail "a server ${shift} s off is trusted: $there"
    offset=$(field "$there" offset)
    want=$(( shift * 1000 ))
    (( offset >= want - 100 && offset <= want + 100 )) || fail "offset $offset ms, not about $want"
done
echo "ok"
